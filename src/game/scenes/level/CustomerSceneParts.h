#pragma once

namespace game {

struct LevelSceneContext;

// The customer spawner, the doors, the seats' order boards and patience bars, and the customer looks.
void BuildCustomerParts(LevelSceneContext& context);

}  // namespace game
