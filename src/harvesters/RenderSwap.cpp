/*
 * Switches renderers between their captured materials and a shared replacement. Capture must run
 * before ToTransparent, because Restore puts back whatever list was stored at that moment. The
 * records hold plain pointers, so the renderers and materials must outlive them.
 */
#include "harvesters/RenderSwap.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace Harvesters {

namespace {

bool Ignored(std::span<Engine::Renderer* const> ignore, const Engine::Renderer* r) {
    return std::find(ignore.begin(), ignore.end(), r) != ignore.end();
}

} // namespace

PartRenderData PartRenderData::Capture(Engine::Renderer& renderer, bool hasColor) {
    return {&renderer, renderer.SharedMaterials(), hasColor};
}

void RenderSwap::Restore(std::span<const PartRenderData> renderers,
                         std::span<Engine::Renderer* const> ignore) {
    for (const PartRenderData& d : renderers) {
        if (Ignored(ignore, d.Renderer)) continue;
        // Tinted renderers keep their block, since the owner's colour is in it.
        if (!d.HasColor) d.Renderer->ClearPropertyBlock();
        d.Renderer->SetSharedMaterials(d.Materials);
    }
}

void RenderSwap::ToTransparent(std::span<const PartRenderData> renderers,
                               std::span<Engine::Renderer* const> ignore, const Engine::Material* colorMat,
                               const Engine::Material* mat) {
    for (const PartRenderData& d : renderers) {
        if (Ignored(ignore, d.Renderer)) continue;
        // Only the renderer changes; the list in d.Materials stays as captured for a later
        // Restore.
        if (const Engine::Material* m = d.HasColor ? colorMat : mat) d.Renderer->SetAllSharedMaterials(m);
    }
}

} // namespace Harvesters
