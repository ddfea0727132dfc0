#pragma once
// Interface geometry of one canvas for one frame, in canvas units: shapes
// (rectangles, rounded rectangles, ellipses, rings, with fills) and glyph
// quads, grouped into batches that share a texture, mode and clip rectangle.
// Shape edges get a one-pixel fringe that fades to transparent, so they look
// smooth without multisampling.
#include "engine/render/RenderDevice.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Engine {

class Texture;

// Axis-aligned rectangle: Min corner and size.
struct UIRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Size{0.0f};
    glm::vec2 Max() const { return Min + Size; }
    bool Contains(glm::vec2 p) const {
        return p.x >= Min.x && p.y >= Min.y && p.x <= Min.x + Size.x && p.y <= Min.y + Size.y;
    }
};

// One draw of the canvas. 40 bytes.
struct UIBatch {
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    const Texture* BatchTexture = nullptr;
    TextureMode Mode = TextureMode::Color;
    bool Clipped = false;
    UIRect Clip;
};

class UIMesh {
public:
    // Starts a frame: the texture and uv used for untextured shapes (the font
    // atlas's solid block) and the size of one screen pixel in canvas units.
    void Begin(const Texture* shapeTexture, TextureMode shapeMode, glm::vec2 whiteUv, float pixel);

    // Subsequent geometry is clipped to rect (in canvas units); NoClip ends it.
    void SetClip(const UIRect& rect) {
        _clipped = true;
        _clip = rect;
    }
    void NoClip() { _clipped = false; }

    // Convex polygon (counter-clockwise points, already in canvas space) in one colour.
    void AddConvex(const glm::vec2* points, int count, const glm::vec4& color);
    // Band between two point rows (outer and inner edge, same count, canvas
    // space); closed joins the last pair to the first. Fringes on both edges.
    void AddBand(const glm::vec2* outer, const glm::vec2* inner, int count, bool closed,
                 const glm::vec4& color);
    // Textured quad: corners bl, br, tr, tl with uv rect (u0, v0 top, u1, v1 bottom).
    void AddQuad(const glm::vec2 corners[4], const glm::vec4& uv, const glm::vec4& color,
                 const Texture* texture, TextureMode mode, std::uint8_t edge = 128);

    const std::vector<DynamicVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<UIBatch>& Batches() const { return _batches; }
    float Pixel() const { return _pixel; }

private:
    void Batch(const Texture* texture, TextureMode mode, std::uint32_t firstIndex);
    void Vertex(glm::vec2 p, glm::vec2 uv, const glm::vec4& c, std::uint8_t edge = 128);

    std::vector<DynamicVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<UIBatch> _batches;
    std::vector<glm::vec2> _outline; // scratch for fringes
    const Texture* _shapeTexture = nullptr;
    TextureMode _shapeMode = TextureMode::Color;
    glm::vec2 _whiteUv{0.0f};
    float _pixel = 1.0f;
    bool _clipped = false;
    UIRect _clip;
};

// ---- shape outlines (counter-clockwise, appended to out), in an element's local space

// Rectangle, or rounded rectangle when radius > 0 (clamped to half the shorter side).
void RoundedRectOutline(const UIRect& r, float radius, int cornerSegments, std::vector<glm::vec2>& out);
// Points of the ellipse inscribed in r from angle start over sweep radians
// (counter-clockwise from +x; negative sweep runs clockwise), segments + 1 points.
void EllipseArc(const UIRect& r, float start, float sweep, int segments, std::vector<glm::vec2>& out);
// Cuts a convex polygon to the half plane dot(p, normal) <= offset.
void ClipConvex(std::vector<glm::vec2>& poly, glm::vec2 normal, float offset,
                std::vector<glm::vec2>& scratch);

} // namespace Engine
