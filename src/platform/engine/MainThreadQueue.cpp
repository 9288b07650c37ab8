/*
 * Collects jobs from any thread under a mutex and runs them in posting order on the thread that
 * calls Drain, logging a job that throws so that the rest still run.
 */
#include "platform/engine/MainThreadQueue.h"

#include <exception>

#include "platform/engine/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(Job{false, {}, std::move(job)});
}

void MainThreadQueue::Post(std::weak_ptr<const void> owner, std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(Job{true, std::move(owner), std::move(job)});
}

void MainThreadQueue::Drain()
{
    std::vector<Job> jobs;
    {
        std::lock_guard lock(m_mutex);
        // Swapping the batch out lets jobs run without the mutex held, so a job can itself call
        // Post without deadlocking.
        jobs.swap(m_jobs);
    }
    for (Job& job : jobs) {
        // An empty weak_ptr also reports expired; hasOwner is what lets jobs posted without an
        // owner run.
        if (job.hasOwner && job.owner.expired()) {
            continue;
        }
        try {
            job.run();
        } catch (const std::exception& error) {
            LOG_ERROR << "Main-thread job failed: " << error.what();
        } catch (...) {
            LOG_ERROR << "Main-thread job failed with an unknown error";
        }
    }
}

std::size_t MainThreadQueue::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

}  // namespace engine
