#pragma once

#include <cstddef>
#include <functional>

#include "game/bot/LevelBotRun.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace tests {

// A sweep writes thousands of lines; only its table matters. Errors only, and none on standard error,
// for as long as this lives.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// The whole game as the executable builds it, with a data folder of its own, and the level bot on it.
struct SweepGame {
    SweepGame();

    TempDir folder;
    engine::Engine engine;
    game::LevelBotRun run{engine};
};

// Runs `job` for every index below `count` on up to `workers` threads, each taking the next index as it
// finishes one; returns once all are done. A job that writes only its own slot needs no lock.
void RunOnWorkers(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job);

}  // namespace tests
