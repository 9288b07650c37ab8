#pragma once

namespace game {

struct LevelSceneContext;

// The pause panel and the win and lose panels (their event variants in an event scene).
void BuildLevelPanelParts(LevelSceneContext& context);

}  // namespace game
