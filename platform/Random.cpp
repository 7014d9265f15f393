/*
 * Steps one shared 32-bit state with wrapping arithmetic and scales it to a range, so restoring a
 * state replays the same draws.
 */
#include "platform/Random.h"

#include <chrono>

namespace {
std::uint32_t generatorState = 0;
}

namespace Random {

std::uint32_t state() { return generatorState; }

void setState(std::uint32_t value) { generatorState = value; }

int draw(int range)
{
    generatorState = generatorState * 134775813u + 1u;
    // From state 0, two draws of range 100 step to 1 and 134775814, giving 0 and 3.
    const std::uint64_t product = std::uint64_t(generatorState) * std::uint32_t(range);
    return int(product >> 32);
}

void randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
    generatorState = std::uint32_t(std::chrono::duration_cast<std::chrono::nanoseconds>(ticks).count());
}

} // namespace Random
