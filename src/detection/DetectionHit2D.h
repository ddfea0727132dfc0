#pragma once
// One hit of a detector in one frame, kept in a buffer on the detector entity, and the wrappers
// that keep the latest detection's hits (entry) and the hits that ended (exit).
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/Entity.h"

#include <glm/vec2.hpp>

#include <bit>
#include <cstdint>
#include <functional>

namespace Detection::Components {

// 24 bytes
struct DetectionHit2D {
    // Inline room for what a reel or a bending circle meets in one frame on a dense field: a
    // detector's entity is made anew with each life, and a heap buffer grown in play would
    // allocate in the frame (on a detection worker).
    ECS_BUFFER("Detection.DetectionHit2D", 128);
    ECS::Entity Entity;      // what was hit
    glm::vec2 DetectorPos{}; // centre of the detecting shape
    glm::vec2 HitAtPos{};    // position of the hit thing

    // All fields; positions compare exactly, as floats.
    friend bool operator==(const DetectionHit2D& a, const DetectionHit2D& b) {
        return a.Entity == b.Entity && a.DetectorPos == b.DetectorPos && a.HitAtPos == b.HitAtPos;
    }
};

// 24 bytes
struct EntryDetectionHit2D {
    ECS_BUFFER("Detection.EntryDetectionHit2D", 16);
    DetectionHit2D Data;
};

// 24 bytes
struct ExitDetectionHit2D {
    ECS_BUFFER("Detection.ExitDetectionHit2D", 8);
    DetectionHit2D Data;
};

inline EntryDetectionHit2D ToEntryHit(const DetectionHit2D& hit) {
    return EntryDetectionHit2D{hit};
}
inline ExitDetectionHit2D ToExitHit(const DetectionHit2D& hit) {
    return ExitDetectionHit2D{hit};
}

// Float bits with both zeros made one, so equal floats give equal bits.
inline std::uint32_t HashBitsOf(float value) {
    return value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);
}

// Agrees with ==: equal hits have equal entities and equal float values.
inline std::uint64_t HashHit(const DetectionHit2D& hit) {
    std::uint64_t h = ECS::HashEntity(hit.Entity);
    for (const float v : {hit.DetectorPos.x, hit.DetectorPos.y, hit.HitAtPos.x, hit.HitAtPos.y}) {
        h ^= HashBitsOf(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

} // namespace Detection::Components

template <> struct std::hash<Detection::Components::DetectionHit2D> {
    std::size_t operator()(const Detection::Components::DetectionHit2D& hit) const noexcept {
        return static_cast<std::size_t>(Detection::Components::HashHit(hit));
    }
};
