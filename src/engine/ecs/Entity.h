#pragma once
// Entity handles: an index into the entity table plus the version that slot had
// when the handle was made. A destroyed entity's slot gets a new version, so an
// old handle never names the entity that reuses the slot.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ECS {

// 8 bytes
struct Entity {
    std::int32_t Index = 0;
    std::int32_t Version = 0;

    // The handle that names no entity; slot 0 is never handed out.
    static constexpr Entity Null() { return Entity{}; }
    constexpr bool IsNull() const { return Index == 0 && Version == 0; }
    // Entities created in a command buffer carry a negative index until playback.
    constexpr bool IsPlaceholder() const { return Index < 0; }

    friend constexpr bool operator==(Entity a, Entity b) {
        return a.Index == b.Index && a.Version == b.Version;
    }
    friend constexpr bool operator!=(Entity a, Entity b) { return !(a == b); }
    // Orders by index then version, so sorted entity lists do not depend on addresses.
    friend constexpr bool operator<(Entity a, Entity b) {
        return a.Index < b.Index || (a.Index == b.Index && a.Version < b.Version);
    }
};

// Mixes index and version into a well-spread 64-bit value (agrees with ==).
constexpr std::uint64_t HashEntity(Entity e) {
    std::uint64_t x = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.Index)) << 32) |
                      static_cast<std::uint32_t>(e.Version);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

} // namespace ECS

template <> struct std::hash<ECS::Entity> {
    std::size_t operator()(ECS::Entity e) const noexcept {
        return static_cast<std::size_t>(ECS::HashEntity(e));
    }
};
