// Memory for the shape cache's records. A record's runs and pixels, and the cache's map nodes,
// are made and dropped frame after frame; here they come from blocks in size classes (powers of
// two), carved from chunks and kept on a free list when given back, so that the next record
// reuses what a dropped one gave back instead of asking the heap. Requests above the largest
// class go to the heap. Blocks go back to the heap when the memory itself goes.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace backend {

class RecordMemory {
public:
    RecordMemory() = default;
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;

    void* allocate(std::size_t bytes);
    void deallocate(void* block, std::size_t bytes) noexcept;

    static constexpr std::size_t kSmallestBlock = 16;  // bytes; every block is aligned to it
    static constexpr std::size_t kLargestBlock = 256u << 10;
    // A chunk holds this many blocks, fewer where that passes kLargestBlock.
    static constexpr std::size_t kBlocksPerChunk = 16;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = 15;  // 16 B to 256 KB
    static std::size_t classOf(std::size_t bytes);
    void carveChunk(std::size_t sizeClass);

    std::array<FreeBlock*, kClasses> free_{};
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

// A standard allocator over a RecordMemory (none: the heap). Containers that share one memory
// compare equal; copying a container keeps its own allocator.
template <class T>
class RecordAllocator {
public:
    static_assert(alignof(T) <= RecordMemory::kSmallestBlock);
    using value_type = T;

    RecordAllocator() noexcept = default;
    explicit RecordAllocator(RecordMemory* memory) noexcept : memory_(memory) {}
    template <class U>
    RecordAllocator(const RecordAllocator<U>& other) noexcept : memory_(other.memory()) {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        const std::size_t bytes = count * sizeof(T);
        return static_cast<T*>(memory_ ? memory_->allocate(bytes) : ::operator new(bytes));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (memory_) {
            memory_->deallocate(block, count * sizeof(T));
        } else {
            ::operator delete(block);
        }
    }
    RecordMemory* memory() const noexcept { return memory_; }

private:
    RecordMemory* memory_ = nullptr;
};

template <class T, class U>
bool operator==(const RecordAllocator<T>& a, const RecordAllocator<U>& b) noexcept {
    return a.memory() == b.memory();
}

}  // namespace backend
