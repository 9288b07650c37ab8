#pragma once

namespace game {

struct LevelSceneContext;

// The boost panel with its toggles, the active-booster icons, the ice cream and pudding buttons and the buy popup template.
void BuildBoosterParts(LevelSceneContext& context);

}  // namespace game
