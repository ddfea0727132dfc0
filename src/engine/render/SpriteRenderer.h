#pragma once
// Draws a camera-facing quad at its object's position (booster pick-ups,
// floating markers). The quad's colour is Color times the material's colour
// (or the property block's "_Color").
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteQuad.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() { CastShadows = false; }

    Sprite Picture;
    glm::vec2 Size{1.0f, 1.0f}; // world units, before the object's scale
    glm::vec4 Color{1.0f};
    float Rotation = 0.0f; // radians on screen

    BoundingSphere WorldBounds() const override;
    void SubmitDraws(Graphics& graphics) override;
};

} // namespace Engine
