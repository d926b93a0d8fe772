#pragma once
// Counts heap allocations of the whole bench binary, which replaces the global
// operator new so that a benchmark can prove a frame allocates nothing.
#include <cstdint>

namespace bench {
std::uint64_t heap_allocations();
}
