#pragma once
// GroupCommit: callers that arrive while a batch is being committed wait, and go together in the
// next batch, so a burst of posts costs one transaction rather than one each. There is no thread
// of its own: the first caller to find no batch running runs the next one for everyone queued.
// Each waiter is woken on its own, once its batch is done (or to run the next batch), never all
// of them at every batch.
//
// A Job carries its own answer and a `std::exception_ptr failure`. When the run throws, every job
// of that batch gets the failure, and Submit rethrows it to each of their callers.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace qv::rank {

template <class Job>
class GroupCommit {
public:
    using Run = std::function<void(const std::vector<Job*>& batch)>;
    explicit GroupCommit(Run run) : m_Run(std::move(run)) {}

    /// Returns once the batch holding `job` has run; rethrows that batch's failure.
    void Submit(Job& job) {
        Waiter me;
        me.job = &job;
        std::unique_lock lock(m_Mutex);
        m_Queued.push_back(&me);
        me.wake.wait(lock, [&] { return me.done || !m_Running; });
        if (!me.done) RunBatch(lock);
        lock.unlock();
        if (job.failure) std::rethrow_exception(job.failure);
    }

private:
    struct Waiter {
        Job* job = nullptr;
        std::condition_variable wake;
        bool done = false;
    };

    /// Runs everyone queued (the caller among them) with the lock let go meanwhile.
    void RunBatch(std::unique_lock<std::mutex>& lock) {
        m_Running = true;
        std::vector<Waiter*> waiters;
        waiters.swap(m_Queued);
        lock.unlock();
        try {
            std::vector<Job*> batch;
            batch.reserve(waiters.size());
            for (Waiter* w : waiters) batch.push_back(w->job);
            m_Run(batch);
        } catch (...) {
            for (Waiter* w : waiters) w->job->failure = std::current_exception();
        }
        lock.lock();
        m_Running = false;
        // Woken while the lock is held: a waiter's condition lives on its own stack, gone as
        // soon as it sees itself done.
        for (Waiter* w : waiters) {
            w->done = true;
            w->wake.notify_one();
        }
        if (!m_Queued.empty()) m_Queued.front()->wake.notify_one();  // runs the next batch
    }

    Run m_Run;
    std::mutex m_Mutex;
    std::vector<Waiter*> m_Queued;  // the next batch
    bool m_Running = false;
};

}  // namespace qv::rank
