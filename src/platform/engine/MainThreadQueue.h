#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Work finished on another thread reaches the game only through this queue.
// Post from any thread; the engine drains it on the main thread once per
// frame. A job addressed to an owner that is gone by then is dropped.
class MainThreadQueue {
public:
    void Post(std::function<void()> job);
    void Post(std::weak_ptr<const void> owner, std::function<void()> job);
    // Runs the jobs posted so far; jobs they post wait for the next drain.
    void Drain();
    std::size_t PendingCount() const;

private:
    struct Job {
        bool hasOwner = false;
        std::weak_ptr<const void> owner;
        std::function<void()> run;
    };
    mutable std::mutex m_mutex;
    std::vector<Job> m_jobs;
};

}  // namespace engine
