// The shape cache's record memory: blocks given back serve the next request of their size
// class, live blocks never overlap, and large requests bypass the classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "backend/render/record_memory.h"

namespace backend {
namespace {

TEST(RecordMemory, AGivenBackBlockServesTheNextRequestOfItsClass) {
    RecordMemory memory;
    struct Case {
        std::size_t first, second;  // bytes; the same class
    };
    for (const Case c : {Case{1, 16}, Case{17, 32}, Case{100, 128}, Case{40000, 65536}}) {
        SCOPED_TRACE(c.first);
        void* block = memory.allocate(c.first);
        memory.deallocate(block, c.first);
        EXPECT_EQ(memory.allocate(c.second), block);
        memory.deallocate(block, c.second);
    }
}

TEST(RecordMemory, LiveBlocksAreAlignedAndNeverOverlap) {
    RecordMemory memory;
    struct Live {
        std::byte* start;
        std::size_t bytes;
    };
    std::vector<Live> live;
    // Sizes across several classes, more than one chunk of each, some above the largest class.
    for (std::size_t i = 0; i < 200; ++i) {
        const std::size_t bytes = 1 + (i * 7919) % (RecordMemory::kLargestBlock + 4096);
        auto* start = static_cast<std::byte*>(memory.allocate(bytes));
        std::memset(start, static_cast<int>(i & 0xFF), bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(start) % RecordMemory::kSmallestBlock, 0u);
        live.push_back({start, bytes});
    }
    std::sort(live.begin(), live.end(),
              [](const Live& a, const Live& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < live.size(); ++i)
        EXPECT_LE(live[i - 1].start + live[i - 1].bytes, live[i].start) << "blocks overlap";
    for (const Live& block : live)
        memory.deallocate(block.start, block.bytes);
}

TEST(RecordMemory, ContainersCopyIntoTheirOwnMemory) {
    RecordMemory memory;
    std::vector<int, RecordAllocator<int>> pooled{RecordAllocator<int>(&memory)};
    std::vector<int, RecordAllocator<int>> onTheHeap;
    onTheHeap.assign({1, 2, 3, 4, 5});
    pooled = onTheHeap;
    EXPECT_EQ(pooled, onTheHeap);
    EXPECT_EQ(pooled.get_allocator().memory(), &memory) << "a copy keeps its own allocator";
    const int* storage = pooled.data();
    pooled.clear();
    pooled.shrink_to_fit();
    pooled.assign({6, 7, 8, 9, 10});
    EXPECT_EQ(pooled.data(), storage) << "the given-back block came back";
}

}  // namespace
}  // namespace backend
