// Counts the heap allocations of the benchmark process: the global operator new is replaced in
// the benchmark binary, so every allocation of the game's code (and the standard library's) is seen.
#pragma once

#include <cstdint>

namespace bench {
// Allocations made since the process started (all threads).
uint64_t Allocations();
} // namespace bench
