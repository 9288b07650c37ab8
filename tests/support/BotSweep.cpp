#include "support/BotSweep.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "app/PlatformServices.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Log.h"

namespace tests {

QuietLog::QuietLog()
{
    engine::Log::SetStandardErrorEnabled(false);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
}

QuietLog::~QuietLog()
{
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    engine::Log::SetStandardErrorEnabled(true);
}

SweepGame::SweepGame()
{
    app::PlatformServices::Register(engine, folder / "data", app::FrontEnd::Headless);
    game::RegisterScenes(engine);
}

void RunOnWorkers(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < std::min<std::size_t>(workers, count); ++w) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                job(i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace tests
