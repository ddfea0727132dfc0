#pragma once
// The material swaps shared by harvesters, trucks and truck models: back to
// each renderer's own materials, or onto see-through twins, skipping the
// renderers a part leaves alone.
#include <span>
#include <vector>

namespace Engine {
class Material;
class Renderer;
} // namespace Engine

namespace Harvesters {

// A renderer of a part with the materials it starts from, one per slot.
struct PartRenderData {
    Engine::Renderer* Renderer = nullptr;
    std::vector<const Engine::Material*> Materials;
    // Tinted by the owner's colour block.
    bool HasColor = false;

    // Captures the renderer's current materials.
    static PartRenderData Capture(Engine::Renderer& renderer, bool hasColor);
};

struct RenderSwap {
    // Own materials back; untinted renderers lose their property block.
    static void Restore(std::span<const PartRenderData> renderers, std::span<Engine::Renderer* const> ignore);
    // Tinted renderers onto colorMat, the others onto mat; a missing twin leaves the renderer as it is.
    static void ToTransparent(std::span<const PartRenderData> renderers,
                              std::span<Engine::Renderer* const> ignore, const Engine::Material* colorMat,
                              const Engine::Material* mat);
};

} // namespace Harvesters
