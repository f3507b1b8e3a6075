#pragma once
// Heap allocations made by this program so far (every global operator new counts one).
#include <cstdint>

namespace survexa::bench {
std::uint64_t allocationCount();
}
