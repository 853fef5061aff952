/*
 * Hands out blocks in power-of-two sizes from one free list per size, cutting a new chunk when a
 * list runs empty. deallocate() finds the list from the byte count, so it must be given the same
 * count as allocate().
 */
#include "backend/render/record_memory.h"

#include <algorithm>
#include <bit>

namespace backend {

std::size_t RecordMemory::classOf(std::size_t bytes) {
    // 100 bytes round up to 128, class 7 - 4 = 3; zero bytes land in class 0.
    const std::size_t block = std::bit_ceil(std::max(bytes, kSmallestBlock));
    return static_cast<std::size_t>(std::countr_zero(block) - std::countr_zero(kSmallestBlock));
}

void RecordMemory::carveChunk(std::size_t sizeClass) {
    const std::size_t block = kSmallestBlock << sizeClass;
    const std::size_t blocks = std::clamp<std::size_t>(kLargestBlock / block, 1, kBlocksPerChunk);
    chunks_.emplace_back(new std::byte[block * blocks]);
    std::byte* start = chunks_.back().get();
    // Carved from the back, so that the list hands out the chunk's lowest address first.
    for (std::size_t i = blocks; i-- > 0;) {
        auto* freed = new (start + i * block) FreeBlock{free_[sizeClass]};
        free_[sizeClass] = freed;
    }
}

void* RecordMemory::allocate(std::size_t bytes) {
    if (bytes > kLargestBlock) return ::operator new(bytes);
    const std::size_t sizeClass = classOf(bytes);
    if (!free_[sizeClass]) carveChunk(sizeClass);
    FreeBlock* block = free_[sizeClass];
    free_[sizeClass] = block->next;
    return block;
}

void RecordMemory::deallocate(void* block, std::size_t bytes) noexcept {
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = classOf(bytes);
    free_[sizeClass] = new (block) FreeBlock{free_[sizeClass]};
}

}  // namespace backend
