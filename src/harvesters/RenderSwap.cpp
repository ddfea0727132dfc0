#include "harvesters/RenderSwap.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace Harvesters {

namespace {

bool Ignored(std::span<Engine::Renderer* const> ignore, const Engine::Renderer* r) {
    return std::find(ignore.begin(), ignore.end(), r) != ignore.end();
}

} // namespace

void RenderSwap::Restore(std::span<const Field::RenderData> renderers, std::span<Engine::Renderer* const> ignore) {
    for (const Field::RenderData& d : renderers) {
        if (Ignored(ignore, d.Renderer)) continue;
        if (!d.HasColor) d.Renderer->ClearPropertyBlock();
        d.Renderer->SetAllSharedMaterials(d.Material);
    }
}

void RenderSwap::ToTransparent(std::span<const Field::RenderData> renderers, std::span<Engine::Renderer* const> ignore,
                               const Engine::Material* colorMat, const Engine::Material* mat) {
    for (const Field::RenderData& d : renderers) {
        if (Ignored(ignore, d.Renderer)) continue;
        if (const Engine::Material* m = d.HasColor ? colorMat : mat) d.Renderer->SetAllSharedMaterials(m);
    }
}

} // namespace Harvesters
