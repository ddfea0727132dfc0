#include "detection/DetectionHitTests.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace Detection {

namespace {

// A total order on floats that puts both zeros together, so equal values sort next to each other.
// NaNs get a place of their own too; they equal nothing, so the compaction keeps every one.
std::int32_t OrderKey(float v) {
    if (v == 0.0f) return 0;
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits < 0 ? static_cast<std::int32_t>(0x80000000u - static_cast<std::uint32_t>(bits)) : bits;
}

// Entity first, then the positions; the float keys are only made for hits on one entity, which
// keeps the sort cheap on crowded detectors.
struct Before {
    bool operator()(const Components::DetectionHit2D& a, const Components::DetectionHit2D& b) const {
        if (a.Entity.Index != b.Entity.Index) return a.Entity.Index < b.Entity.Index;
        if (a.Entity.Version != b.Entity.Version) return a.Entity.Version < b.Entity.Version;
        return std::tuple{OrderKey(a.DetectorPos.x), OrderKey(a.DetectorPos.y), OrderKey(a.HitAtPos.x),
                          OrderKey(a.HitAtPos.y)} <
               std::tuple{OrderKey(b.DetectorPos.x), OrderKey(b.DetectorPos.y), OrderKey(b.HitAtPos.x),
                          OrderKey(b.HitAtPos.y)};
    }
};

// Tails at most this long are put in place one by one when the rest is already in order (a
// detector's sheaf hits after its plant hits); longer ones sort the whole list.
constexpr std::size_t InsertedTail = 16;
// Lists up to this long are sorted through keys on the stack; longer ones in place.
constexpr std::size_t KeyedSortLimit = 512;

// Merges the ascending runs src[lo, mid) and src[mid, hi) into dst[lo, hi) without branching on
// the keys.
inline void MergeRuns(const std::uint64_t* src, std::uint64_t* dst, std::size_t lo, std::size_t mid,
                      std::size_t hi) {
    std::size_t i = lo, j = mid, k = lo;
    while (i < mid && j < hi) {
        const std::uint64_t a = src[i], b = src[j];
        const bool takeB = b < a;
        dst[k++] = takeB ? b : a;
        i += !takeB;
        j += takeB;
    }
    while (i < mid)
        dst[k++] = src[i++];
    while (j < hi)
        dst[k++] = src[j++];
}

// Sorts keys[0, n) by merging the ascending runs they already hold (a query returns its hits
// cell by cell, so a reel's list is a few runs), pairs of runs a pass; scratch holds n keys.
void SortKeys(std::uint64_t* keys, std::uint64_t* scratch, std::size_t n) {
    std::uint32_t starts[KeyedSortLimit + 1];
    std::size_t runs = 0;
    starts[runs++] = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (keys[i] < keys[i - 1]) starts[runs++] = static_cast<std::uint32_t>(i);
    std::uint64_t* src = keys;
    std::uint64_t* dst = scratch;
    while (runs > 1) {
        starts[runs] = static_cast<std::uint32_t>(n);
        std::size_t merged = 0;
        for (std::size_t r = 0; r < runs; r += 2) {
            const std::size_t lo = starts[r], mid = starts[std::min(r + 1, runs)],
                              hi = starts[std::min(r + 2, runs)];
            MergeRuns(src, dst, lo, mid, hi);
            starts[merged++] = static_cast<std::uint32_t>(lo);
        }
        runs = merged;
        std::swap(src, dst);
    }
    if (src != keys) std::copy(src, src + n, keys);
}

// Sorts hits through 8-byte keys, the entity index above the hit's place in the list, then puts
// each hit in place once; hits on one index (two shapes on one plant, or versions) are ordered
// among themselves by the full order. Returns the length with duplicates removed.
std::size_t KeyedSortUnique(std::span<DetectionHitTests::Hit> hits) {
    const Before before;
    const std::size_t n = hits.size();
    std::uint64_t keys[KeyedSortLimit], scratch[KeyedSortLimit];
    for (std::size_t i = 0; i < n; ++i) {
        // The sign bit flipped, so unsigned order is the order of the signed index.
        const std::uint32_t index = static_cast<std::uint32_t>(hits[i].Entity.Index) ^ 0x80000000u;
        keys[i] = (static_cast<std::uint64_t>(index) << 32) | i;
    }
    SortKeys(keys, scratch, n);
    const auto place = [&](std::uint64_t key) { return static_cast<std::uint32_t>(key); };
    for (std::size_t i = 1; i < n; ++i) {
        if ((keys[i] >> 32) != (keys[i - 1] >> 32)) continue;
        std::size_t end = i + 1;
        while (end < n && (keys[end] >> 32) == (keys[i] >> 32))
            ++end;
        std::sort(keys + i - 1, keys + end,
                  [&](std::uint64_t a, std::uint64_t b) { return before(hits[place(a)], hits[place(b)]); });
        i = end - 1;
    }
    // The hits in order, gathered into room left uninitialised (hits are plain bytes to copy).
    using Hit = DetectionHitTests::Hit;
    static_assert(std::is_trivially_copyable_v<Hit>);
    alignas(Hit) std::byte ordered[KeyedSortLimit * sizeof(Hit)];
    const auto at = [&](std::size_t k) { return ordered + k * sizeof(Hit); };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Hit& hit = hits[place(keys[i])];
        // Copies can only follow each other on one index.
        if (kept > 0 && (keys[i] >> 32) == (keys[i - 1] >> 32) && hit == hits[place(keys[i - 1])]) continue;
        std::memcpy(at(kept++), &hit, sizeof(Hit));
    }
    std::memcpy(hits.data(), ordered, kept * sizeof(Hit));
    return kept;
}

// Puts hits in order: a list already in order is left as it is, a short unordered tail after an
// ordered front is inserted, anything else is sorted.
// Puts hits in order and drops copies: returns the new length, or 0 when the caller is to drop
// copies of the ordered list itself.
std::size_t Order(std::span<DetectionHitTests::Hit> hits) {
    const Before before;
    const auto tail = std::is_sorted_until(hits.begin(), hits.end(), before);
    if (tail == hits.end()) return 0;
    if (static_cast<std::size_t>(hits.end() - tail) > InsertedTail) {
        if (hits.size() <= KeyedSortLimit) return KeyedSortUnique(hits);
        std::sort(hits.begin(), hits.end(), before);
        return 0;
    }
    for (auto it = tail; it != hits.end(); ++it)
        std::rotate(std::upper_bound(hits.begin(), it, *it, before), it, it + 1);
    return 0;
}

} // namespace

std::size_t DetectionHitTests::LiveFirstUniqueInPlace(std::span<Hit> hits, std::span<const bool> live) {
    const std::size_t n = hits.size();
    if (n > MaxLiveFirstHits || live.size() < n) return UniqueHitsInPlace(hits);
    static_assert(std::is_trivially_copyable_v<Hit>);
    alignas(Hit) std::byte rest[MaxLiveFirstHits * sizeof(Hit)];
    std::size_t front = 0, others = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (live[i])
            hits[front++] = hits[i]; // front <= i: nothing unread is overwritten
        else
            std::memcpy(rest + sizeof(Hit) * others++, &hits[i], sizeof(Hit));
    }
    const std::size_t kept = UniqueHitsInPlace(hits.first(front));
    // An empty span may have no storage at all: memcpy must not see its null pointer.
    if (others != 0) std::memcpy(hits.data() + kept, rest, sizeof(Hit) * others);
    return kept + others;
}

std::size_t DetectionHitTests::UniqueHitsInPlace(std::span<Hit> hits) {
    if (hits.size() < 2) return hits.size();
    if (const std::size_t kept = Order(hits)) return kept;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        if (hits[i] == hits[kept - 1]) continue;
        hits[kept++] = hits[i];
    }
    return kept;
}

} // namespace Detection
