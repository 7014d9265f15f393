#include "platform/AheadWorker.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

// The workers alive, oldest first; the jobs go to the latest made. Made, handed
// over and ended on the user-interface thread only, and in any order: a worker
// that ends leaves the list wherever it stands, so no ended worker is ever
// handed jobs again.
std::vector<AheadWorker *> &liveWorkers()
{
    static std::vector<AheadWorker *> workers;
    return workers;
}

AheadWorker *current()
{
    const auto &workers = liveWorkers();
    return workers.empty() ? nullptr : workers.back();
}

} // namespace

AheadTask::AheadTask(std::function<void()> job) : job(std::move(job)) {}

bool AheadTask::claim()
{
    std::lock_guard lock(mutex);
    if (state != State::Pending)
        return false;
    state = State::Running;
    return true;
}

void AheadTask::runClaimed()
{
    std::exception_ptr raised;
    try {
        job();
    } catch (...) {
        raised = std::current_exception();
    }
    {
        std::lock_guard lock(mutex);
        error = raised;
        job = nullptr;
        state = State::Done;
    }
    finished.notify_all();
}

void AheadTask::complete()
{
    if (claim()) {
        runClaimed();
    } else {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return state == State::Done; });
    }
    std::lock_guard lock(mutex);
    if (error)
        std::rethrow_exception(error);
}

bool AheadTask::isDone() const
{
    std::lock_guard lock(mutex);
    return state == State::Done;
}

AheadWorker::AheadWorker()
{
    liveWorkers().push_back(this);
    try {
        thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread: the work is done on the spot when it is needed.
    }
}

AheadWorker::~AheadWorker()
{
    {
        std::lock_guard lock(mutex);
        closing = true;
        nextTasks.clear();
        tasks.clear();
    }
    wake.notify_one();
    if (thread.joinable())
        thread.join();
    auto &workers = liveWorkers();
    workers.erase(std::find(workers.begin(), workers.end(), this));
}

AheadWorker *AheadWorker::instance()
{
    return current();
}

std::shared_ptr<AheadTask> AheadWorker::post(std::function<void()> job)
{
    if (AheadWorker *worker = current())
        return worker->add(std::move(job), false);
    return std::make_shared<AheadTask>(std::move(job));
}

std::shared_ptr<AheadTask> AheadWorker::postNext(std::function<void()> job)
{
    if (AheadWorker *worker = current())
        return worker->add(std::move(job), true);
    return std::make_shared<AheadTask>(std::move(job));
}

std::shared_ptr<AheadTask> AheadWorker::add(std::function<void()> job, bool next)
{
    auto task = std::make_shared<AheadTask>(std::move(job));
    if (!thread.joinable())
        return task;
    {
        std::lock_guard lock(mutex);
        if (closing)
            return task;
        (next ? nextTasks : tasks).push_back(task);
    }
    wake.notify_one();
    return task;
}

void AheadWorker::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return closing || !nextTasks.empty() || !tasks.empty(); });
        if (closing)
            return;
        auto &queue = nextTasks.empty() ? tasks : nextTasks;
        std::shared_ptr<AheadTask> task = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        // The user-interface thread may have needed it already and run it.
        if (task->claim())
            task->runClaimed();
        task.reset();
        lock.lock();
    }
}
