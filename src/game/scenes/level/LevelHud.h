#pragma once

namespace game {

struct LevelSceneContext;
class GameController;

// The heads-up display of a level: the canvases, the top bar with the objective icon, gauge and
// "n/N" label, the limit icon and remaining count, the condition icon, the pause button and the
// close sign; the flow object with the level's sounds and icon tables.
class LevelHud {
public:
    // Fills the context's hudCanvas, topBar and panelCanvas and returns the flow it placed.
    static GameController* Build(LevelSceneContext& context);
};

}  // namespace game
