#pragma once

#include <functional>

// One worker thread for start-up work that needs no window (loading the font
// configuration and Qt's list of fonts, decoding the first window's pictures and
// the icons). Its jobs run one after another in the order they were handed in,
// so the job needed first is done first and the user-interface thread keeps a
// core of its own. Jobs must not throw; each hands its result back through its
// own promise. The program's exit waits for jobs still running.
namespace AheadWorker {

void post(std::function<void()> job);

// A job that is needed sooner than those waiting: it runs once the job under way
// has finished, after other jobs handed in this way before it.
void postNext(std::function<void()> job);

} // namespace AheadWorker
