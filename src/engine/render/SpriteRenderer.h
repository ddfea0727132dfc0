#pragma once
// Draws a camera-facing quad at its object's position (booster pick-ups,
// floating markers), and up to MaxOverlays further pictures over it in order,
// in the same draw (an icon on a badge). The quads' colour is their Color times
// the material's colour (or the property block's "_Color"). All pictures read
// one texture, the main picture's (a glyph atlas: Mode DistanceField).
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteQuad.h"

#include <array>

namespace Engine {

// A picture drawn over a sprite renderer's main one, shifted within the view
// plane by Offset (world units along the camera's right and up, before the
// object's scale). 56 bytes.
struct SpriteOverlay {
    glm::vec4 UvRect{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 Size{1.0f, 1.0f};
    glm::vec2 Offset{0.0f};
    glm::vec4 Color{1.0f};
};

class SpriteRenderer : public Renderer {
public:
    static constexpr int MaxOverlays = 3;

    SpriteRenderer() { CastShadows = false; }

    Sprite Picture;
    glm::vec2 Size{1.0f, 1.0f}; // world units, before the object's scale
    glm::vec4 Color{1.0f};
    float Rotation = 0.0f; // radians on screen
    TextureMode Mode = TextureMode::Color;
    // The first OverlayCount entries are drawn, over the main picture.
    std::array<SpriteOverlay, MaxOverlays> Overlays{};
    int OverlayCount = 0;

    BoundingSphere WorldBounds() const override;
    void SubmitDraws(Graphics& graphics) override;
};

} // namespace Engine
