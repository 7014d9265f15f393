#include "platform/AheadWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

class Worker
{
public:
    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        wake.notify_one();
        if (thread.joinable())
            thread.join();
    }

    void post(std::function<void()> job, bool next)
    {
        {
            std::lock_guard lock(mutex);
            (next ? nextJobs : jobs).push_back(std::move(job));
            if (!thread.joinable())
                thread = std::thread([this] { run(); });
        }
        wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return closing || !nextJobs.empty() || !jobs.empty(); });
            auto &queue = nextJobs.empty() ? jobs : nextJobs;
            if (queue.empty())
                return;
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> nextJobs;
    std::deque<std::function<void()>> jobs;
    bool closing = false;
    std::thread thread;
};

Worker &worker()
{
    static Worker instance;
    return instance;
}

} // namespace

namespace AheadWorker {

void post(std::function<void()> job)
{
    worker().post(std::move(job), false);
}

void postNext(std::function<void()> job)
{
    worker().post(std::move(job), true);
}

} // namespace AheadWorker
