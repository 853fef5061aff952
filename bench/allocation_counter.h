// Counts heap allocations made through the global operator new, so that a benchmark can show
// how many a frame makes. Include it in exactly one file of a benchmark program: it replaces
// the program's global operator new and delete.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {

// The replaced operators have no object to keep their count in, so it lives here.
inline long& allocationCount() {
    static long count = 0;
    return count;
}

inline void* countedAllocation(std::size_t size) {
    ++allocationCount();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace bench_support

void* operator new(std::size_t size) {
    return bench_support::countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return bench_support::countedAllocation(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
