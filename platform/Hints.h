#pragma once

// A hint comes up after 500 ms at rest (the application's style says so) and
// stays this long, whether the pointer or the keyboard brought it up.
inline constexpr int hintShowMs = 2500;
