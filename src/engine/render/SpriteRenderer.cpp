/*
 * Builds one quad per frame from the object's transform and queues it through Graphics, using
 * material slot 0 and that slot's property block.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace Engine {

BoundingSphere SpriteRenderer::WorldBounds() const {
    const glm::vec3 s = GetTransform().LossyScale();
    // Half the diagonal, so the sphere holds the quad at any rotation: a 3 x 4 quad gets radius
    // 2.5.
    return {GetTransform().Position(), glm::length(Size * glm::vec2(s)) * 0.5f};
}

void SpriteRenderer::SubmitDraws(Graphics& graphics) {
    const Material* mat = SharedMaterial(0);
    if (!mat) return;
    SpriteQuad q;
    q.Center = GetTransform().Position();
    const glm::vec3 s = GetTransform().LossyScale();
    q.Size = Size * glm::vec2(s);
    q.Rotation = Rotation;
    q.UvRect = Picture.UvRect;
    q.Color = Color;
    graphics.DrawSprites(*mat, &q, 1, Layer, nullptr, TextureMode::Color, Picture.SourceTexture, BlockFor(0));
}

} // namespace Engine
