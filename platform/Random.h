#pragma once

#include <cstdint>

// The process-wide pseudo-random generator shared by the game and the farewell
// dialog. It starts at state 0, so until a game window seeds it the draws follow
// a fixed sequence.
namespace Random {

std::uint32_t state();
void setState(std::uint32_t value);

// state := state * 134775813 + 1 (mod 2^32), then the upper half of state * range.
int draw(int range);

// Seeds from the monotonic high-resolution clock; only the game window does this.
void randomize();

} // namespace Random
