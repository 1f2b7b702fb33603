/*
 * Runs queued tasks on worker threads, with one mutex covering the queue, the idle count and the
 * stop flag. Submit queues a task and wakes a worker; WorkLoop takes tasks from the front and
 * releases the lock while one runs.
 */
#include "core/hub/WorkerPool.h"

#include <exception>
#include <string>

#include "platform/app/Log.h"

namespace qv {

WorkerPool::WorkerPool(size_t maxThreads) : m_maxThreads(maxThreads == 0 ? 1 : maxThreads) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    // Joined with the lock released, since a worker needs it to wake and see m_stopping; a task
    // already running finishes first.
    for (std::thread& t : m_threads) t.join();
}

void WorkerPool::Submit(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping) return;
        // Queued before the test below so that the new task counts: with 1 idle thread a first
        // task starts none, but a second one queued before that thread wakes makes 1 < 2 and
        // starts another.
        m_tasks.push_back(std::move(task));
        // A new thread only when every running one is busy with earlier tasks.
        if (m_idle < m_tasks.size() && m_threads.size() < m_maxThreads)
            m_threads.emplace_back([this] { WorkLoop(); });
    }
    m_wake.notify_one();
}

size_t WorkerPool::ThreadCount() const {
    std::lock_guard guard(m_lock);
    return m_threads.size();
}

void WorkerPool::WorkLoop() {
    std::unique_lock lock(m_lock);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        --m_idle;
        if (m_stopping) return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Exception(std::string("WorkerPool.WorkLoop: a background task failed: ") + e.what());
        } catch (...) {
            Log::Exception("WorkerPool.WorkLoop: a background task failed with an unknown error");
        }
        lock.lock();
    }
}

}  // namespace qv
