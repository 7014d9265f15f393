#pragma once
// Each start-up program writes the moment its first complete paint is done, on
// the wall clock bench/run reads just before it launches the program, so that
// the time to the first paint is measured without the program's tear-down.
#include <cstdio>
#include <ctime>

inline void reportFirstCompletePaint()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first complete paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    std::fflush(stdout);
}
