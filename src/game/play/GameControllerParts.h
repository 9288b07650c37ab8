#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

class GameController;

// What the level flow asks of the other parts of a level scene: the customer spawner, the combo
// bar, the goals popup, the result panels and the continue offer. Each may be missing from a scene
// (a part not built yet): then the call is skipped with a log line and the level goes on.
namespace level_parts {

// True without a spawner: nothing to restart, so no wave is asked for each frame.
bool IsSpawnerWorking(engine::Engine& engine);
// The spawner has nobody more to bring in and every customer present has had its departure counted.
bool IsWavePlayedOut(engine::Engine& engine);
void SpawnWave(engine::Engine& engine);
void StopSpawn(engine::Engine& engine);
void SpawnAdditionWave(engine::Engine& engine, int customers);
void RaiseCombo(engine::Engine& engine);
bool HasGoalsPopup(engine::Engine& engine);

void InitPausePanel(GameController& flow);
void InitWinPanel(GameController& flow, int rubyReward, int gold, int xp, int comboGold);
void InitEventWinPanel(GameController& flow);
void InitLosePanel(GameController& flow, int objectiveType, const std::string& progress, bool isConditionViolate,
                   int conditionType);
void InitEventLosePanel(GameController& flow);
// False when the scene has no continue launcher.
bool OpenContinueOffer(GameController& flow, int item);

}  // namespace level_parts
}  // namespace game
