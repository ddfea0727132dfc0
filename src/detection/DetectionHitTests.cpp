#include "detection/DetectionHitTests.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>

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

// Puts hits in order: a list already in order is left as it is, a short unordered tail after an
// ordered front is inserted, anything else is sorted.
void Order(std::span<DetectionHitTests::Hit> hits) {
    const Before before;
    const auto tail = std::is_sorted_until(hits.begin(), hits.end(), before);
    if (tail == hits.end()) return;
    if (static_cast<std::size_t>(hits.end() - tail) > InsertedTail) {
        std::sort(hits.begin(), hits.end(), before);
        return;
    }
    for (auto it = tail; it != hits.end(); ++it)
        std::rotate(std::upper_bound(hits.begin(), it, *it, before), it, it + 1);
}

} // namespace

std::size_t DetectionHitTests::UniqueHitsInPlace(std::span<Hit> hits) {
    if (hits.size() < 2) return hits.size();
    Order(hits);
    std::size_t kept = 1;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        if (hits[i] == hits[kept - 1]) continue;
        hits[kept++] = hits[i];
    }
    return kept;
}

} // namespace Detection
