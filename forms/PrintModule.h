#pragma once

#include <cstddef>

// The printing module's bytes, assembled into the program.
const unsigned char *printingModule();
std::size_t printingModuleSize();
