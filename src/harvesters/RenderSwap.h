#pragma once
// The material swaps shared by harvesters, trucks and truck models: back to
// each renderer's own material, or onto see-through twins, skipping the
// renderers a part leaves alone.
#include "field/Prop.h"

#include <span>

namespace Harvesters {

struct RenderSwap {
    // Own materials back; untinted renderers lose their property block.
    static void Restore(std::span<const Field::RenderData> renderers, std::span<Engine::Renderer* const> ignore);
    // Tinted renderers onto colorMat, the others onto mat; a missing twin leaves the renderer as it is.
    static void ToTransparent(std::span<const Field::RenderData> renderers, std::span<Engine::Renderer* const> ignore,
                              const Engine::Material* colorMat, const Engine::Material* mat);
};

} // namespace Harvesters
