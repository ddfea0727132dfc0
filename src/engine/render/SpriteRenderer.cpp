/*
 * Turns one scene object into a run of camera-facing quads, the main picture first and its
 * overlays after it, and queues them as a single sprite draw. Bounds and draw apply the same scale
 * and overlay clamp, so both must change together.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Engine {

BoundingSphere SpriteRenderer::WorldBounds() const {
    const glm::vec2 s = glm::vec2(GetTransform().LossyScale());
    // Half the diagonal covers the quad at any rotation: at scale 1 a 3 by 4 picture reaches 2.5,
    // and an overlay of that size shifted by 2 reaches 4.5.
    float reach = glm::length(Size * s) * 0.5f;
    for (int i = 0; i < std::clamp(OverlayCount, 0, MaxOverlays); ++i)
        reach =
            std::max(reach, glm::length(Overlays[i].Size * s) * 0.5f + glm::length(Overlays[i].Offset * s));
    return {GetTransform().Position(), reach};
}

void SpriteRenderer::SubmitDraws(Graphics& graphics) {
    const Material* mat = SharedMaterial(0);
    if (!mat) return;
    const glm::vec2 s = glm::vec2(GetTransform().LossyScale());
    std::array<SpriteQuad, MaxOverlays + 1> quads;
    SpriteQuad& main = quads[0];
    main.Center = GetTransform().Position();
    main.Size = Size * s;
    main.Rotation = Rotation;
    main.UvRect = Picture.UvRect;
    main.Color = Color;
    const int overlays = std::clamp(OverlayCount, 0, MaxOverlays);
    for (int i = 0; i < overlays; ++i) {
        SpriteQuad& q = quads[static_cast<std::size_t>(i) + 1];
        q.Center = main.Center;
        q.Size = Overlays[i].Size * s;
        q.Offset = Overlays[i].Offset * s;
        q.UvRect = Overlays[i].UvRect;
        q.Color = Overlays[i].Color;
    }
    graphics.DrawSprites(*mat, quads.data(), overlays + 1, Layer, nullptr, Mode, Picture.SourceTexture,
                         BlockFor(0));
}

} // namespace Engine
