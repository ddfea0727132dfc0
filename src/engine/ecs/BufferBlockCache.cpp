/*
 * Recycles heap blocks through one free list per power-of-two size class, all behind a single
 * mutex. The class written in a block's prefix travels with it, so giving a block back or asking
 * its size needs only the usable pointer. Nothing here returns memory to the heap.
 */
#include "engine/ecs/BufferBlockCache.h"

#include <bit>
#include <cstring>
#include <mutex>
#include <new>

namespace ECS::Detail {

namespace {

// Each block starts with a 16-byte prefix holding its size class; the caller
// sees the bytes after it. A free block links to the next free one of its class
// through its first bytes, so keeping blocks allocates nothing.
constexpr std::size_t Prefix = 16;
constexpr std::size_t MinClass = 6; // 64 bytes
constexpr std::size_t Classes = 48;

struct FreeLists {
    std::mutex Lock;
    std::byte* Heads[Classes] = {};
};

// A function-local static is constructed once on first use, even when several threads arrive
// together.
FreeLists& Lists() {
    static FreeLists lists;
    return lists;
}

// Rounds up to a power of two and returns its exponent: 100 bytes become 128, class 7, while 10
// bytes are raised to 64, class 6.
std::size_t ClassOf(std::size_t bytes) {
    const std::size_t rounded =
        std::bit_ceil(bytes < (std::size_t{1} << MinClass) ? (std::size_t{1} << MinClass) : bytes);
    return static_cast<std::size_t>(std::countr_zero(rounded));
}

std::byte* NewBlock(std::size_t cls) {
    auto* block =
        static_cast<std::byte*>(::operator new (Prefix + (std::size_t{1} << cls), std::align_val_t{16}));
    std::memcpy(block, &cls, sizeof cls);
    return block + Prefix;
}

} // namespace

std::byte* TakeBufferBlock(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    FreeLists& lists = Lists();
    {
        // The lock covers only the list, so a miss allocates without holding up other threads.
        std::lock_guard<std::mutex> guard(lists.Lock);
        if (std::byte* block = lists.Heads[cls]) {
            std::byte* next;
            std::memcpy(&next, block + Prefix, sizeof next);
            lists.Heads[cls] = next;
            return block + Prefix;
        }
    }
    auto* block =
        static_cast<std::byte*>(::operator new (Prefix + (std::size_t{1} << cls), std::align_val_t{16}));
    std::memcpy(block, &cls, sizeof cls);
    return block + Prefix;
}

void GiveBufferBlock(std::byte* usable) {
    std::byte* block = usable - Prefix;
    std::size_t cls;
    std::memcpy(&cls, block, sizeof cls);
    FreeLists& lists = Lists();
    std::lock_guard<std::mutex> guard(lists.Lock);
    // The link overwrites the first content bytes, so the caller must be done with them.
    std::memcpy(usable, &lists.Heads[cls], sizeof(std::byte*));
    lists.Heads[cls] = block;
}

void ReserveBufferBlocks(std::size_t bytes, std::size_t count) {
    const std::size_t cls = ClassOf(bytes);
    std::size_t have = 0;
    {
        FreeLists& lists = Lists();
        std::lock_guard<std::mutex> guard(lists.Lock);
        for (std::byte* b = lists.Heads[cls]; b != nullptr && have < count; ++have)
            std::memcpy(&b, b + Prefix, sizeof b);
    }
    // The lock is released by now because GiveBufferBlock takes the same non-recursive mutex. With
    // 1 block free and 3 wanted, 2 are made.
    for (; have < count; ++have)
        GiveBufferBlock(NewBlock(cls));
}

std::size_t BufferBlockBytes(const std::byte* usable) {
    std::size_t cls;
    std::memcpy(&cls, usable - Prefix, sizeof cls);
    return std::size_t{1} << cls;
}

} // namespace ECS::Detail
