#pragma once
// Physics layers: every collider is on one of 32 layers; a mask is a set of layers.
#include <cstdint>

namespace Engine::Physics {

using LayerMask = std::uint32_t;

inline constexpr int LayerCount = 32;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask NoLayers = 0u;

// The mask of one layer (0..31); an out-of-range layer gives the empty mask.
constexpr LayerMask MaskOf(int layer) {
    return layer >= 0 && layer < LayerCount ? (1u << layer) : 0u;
}
constexpr bool Contains(LayerMask mask, int layer) {
    return (mask & MaskOf(layer)) != 0;
}

} // namespace Engine::Physics
