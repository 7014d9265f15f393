#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The program has one worker thread, for start-up work that needs no window and
// would otherwise hold up the first paint: loading the font configuration and
// asking fontconfig for the design faces, decoding the bytes of the hub's pictures
// (read in place from the resources) into QImages, filling Qt's list of fonts
// (its font database is guarded, and the worker touches it only while the
// application object exists), and reading the window icons. Everything else,
// every widget, window and event, stays on the user-interface thread.
//
// main() makes the worker and hands it the font configuration and the pictures
// before the application object exists; the application object then owns it,
// and its end cancels the jobs not yet started and waits for the one under way,
// before Qt's windowing goes. Each job is a task that whoever needs its result
// first runs: the worker, or the user-interface thread asking for it. A task the
// worker never started (cancelled, or no thread could be made) is run on the
// spot by the first one that asks for it; a task no one asks for (filling Qt's
// font list) is simply dropped.

// One job of the work ahead, run once: pending until someone claims it, running,
// then done.
class AheadTask
{
public:
    explicit AheadTask(std::function<void()> job);

    // Runs the job here when no one has started it, or waits until the thread
    // that did has finished it. Raises what the job raised, each time.
    void complete();
    bool isDone() const;

private:
    friend class AheadWorker;
    enum class State { Pending, Running, Done };
    // Takes a pending job for the calling thread; false once another has it.
    bool claim();
    void runClaimed();

    mutable std::mutex mutex;
    std::condition_variable finished;
    State state = State::Pending;
    std::function<void()> job;
    std::exception_ptr error;
};

// A value computed by a task of the work ahead.
template <typename T> class AheadValue
{
public:
    bool valid() const { return task != nullptr; }
    // Computed here when the worker has not started it, awaited when it has.
    const T &get() const
    {
        task->complete();
        return *value;
    }

private:
    friend class AheadWorker;
    std::shared_ptr<AheadTask> task;
    std::shared_ptr<T> value;
};

class AheadWorker
{
public:
    // Starts the thread; when the system refuses one, the worker has none and
    // every task waits to be run by the one that needs it. There is one worker
    // at a time: the latest made that has not ended is the one the jobs go to.
    AheadWorker();
    // Cancels the tasks not yet started and waits for the one under way.
    ~AheadWorker();
    AheadWorker(const AheadWorker &) = delete;
    AheadWorker &operator=(const AheadWorker &) = delete;

    static AheadWorker *instance();
    bool hasThread() const { return thread.joinable(); }

    // Hands a job to the worker; its tasks run one after another in the order
    // they were handed in, so the one needed first is done first and the
    // user-interface thread keeps a core of its own. Without a worker (or its
    // thread) the task is only run by whoever completes it.
    static std::shared_ptr<AheadTask> post(std::function<void()> job);
    // A job that is needed sooner than those waiting: it runs once the job under
    // way has finished, after other jobs handed in this way before it.
    static std::shared_ptr<AheadTask> postNext(std::function<void()> job);

    // A job with a result, handed in as by post() or, when next, by postNext().
    template <typename T> static AheadValue<T> compute(std::function<T()> function, bool next = false)
    {
        AheadValue<T> result;
        result.value = std::make_shared<T>();
        auto job = [value = result.value, function = std::move(function)] { *value = function(); };
        result.task = next ? postNext(std::move(job)) : post(std::move(job));
        return result;
    }

private:
    std::shared_ptr<AheadTask> add(std::function<void()> job, bool next);
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<AheadTask>> nextTasks;
    std::deque<std::shared_ptr<AheadTask>> tasks;
    bool closing = false;
    std::thread thread;
};
