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

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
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
            wake.wait(lock, [this] { return closing || !jobs.empty(); });
            if (jobs.empty())
                return;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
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
    worker().post(std::move(job));
}

} // namespace AheadWorker
