#pragma once
// WorkerPool: a small pool of std::threads for background work. Threads are started on demand
// up to the pool's limit and then reused; tasks wait in a queue for a free thread. A task's
// exception is logged, never allowed to end the process. The pool joins its threads when it is
// destroyed; tasks still queued then are dropped.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class WorkerPool {
public:
    explicit WorkerPool(size_t maxThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Queues `task` for a worker thread; returns at once. Thread-safe.
    void Submit(std::function<void()> task);
    /// Threads started so far (never more than the limit).
    size_t ThreadCount() const;

private:
    void WorkLoop();

    const size_t m_maxThreads;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stopping = false;
};

}  // namespace qv
