#pragma once

// libjpeg and Qt's image readers are not built for the fuzzer, so it cannot see
// which of their paths an input takes. Each target hands back what it can
// observe of the outcome (error numbers, header fields, picture sizes) through
// libFuzzer's extra counters, so inputs that lead somewhere new are kept.

#include <cstddef>
#include <cstdint>

namespace feedback {

inline constexpr std::size_t counterCount = 4096;
extern std::uint8_t counters[counterCount];

// One observation: what was looked at (kind) and what it was (value).
inline void note(unsigned kind, unsigned long long value)
{
    const unsigned long long mixed = (value + 1) * 0x9E3779B97F4A7C15ull ^ (kind * 0xC2B2AE3D27D4EB4Full);
    ++counters[(mixed >> 20) % counterCount];
}

// Sizes count by their power of two.
inline unsigned magnitude(unsigned long long value)
{
    unsigned bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

} // namespace feedback

#define KIRMES_FEEDBACK_COUNTERS \
    __attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t feedback::counters[feedback::counterCount];
