#pragma once
// Render layers: every drawable sits on one of 32 layers, and every camera draws
// the layers in its culling mask. Which layer means what is the game's choice;
// the engine only names the default and the interface layer.
#include <cstdint>

namespace Engine {

// Bit set of render layers, bit n for layer n.
using LayerMask = std::uint32_t;

namespace RenderLayer {
inline constexpr int Count = 32;
inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr LayerMask Everything = 0xFFFFFFFFu;

// Mask holding only the given layer; layers outside 0..31 give an empty mask.
constexpr LayerMask Bit(int layer) {
    return (layer >= 0 && layer < Count) ? (LayerMask{1} << layer) : LayerMask{0};
}
} // namespace RenderLayer

} // namespace Engine
