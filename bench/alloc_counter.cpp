// Replaces the global allocation functions with counting ones, so that a benchmark can report
// how many heap allocations one frame or one rebuild makes.
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// One tally for all threads. The increment is atomic, so no count is lost, and relaxed order is
// enough because no other data is published through it.
std::atomic<std::uint64_t> g_allocations{0};

// The count goes up before the attempt, so a failed request counts too. malloc(0) may return null,
// which would look like exhausted memory here, so an empty request takes one byte.
void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc expects a multiple of the alignment: 40 bytes at alignment 32 become 71 / 32 *
    // 32 = 64. Size 0 stays 0 and is replaced by one whole unit below.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace survexa::bench {
std::uint64_t allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace survexa::bench

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The bad_alloc has to be caught here, since an exception leaving a noexcept function ends the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
// free takes blocks from both malloc and aligned_alloc, so every delete can ignore size and
// alignment. Nothing is subtracted: the tally is of allocations made, not of live blocks.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
