/*
 * Collects one canvas's geometry into shared vertex, index and batch lists. Begin empties the
 * lists and stores the texture, uv and pixel size that plain shapes use. After that each Add call
 * opens or extends a batch, appends its vertices, then its indices, and finally updates the
 * batch's index count. The clip state in force at the time of an Add call decides which batch it
 * joins. The free functions at the end hold no state: they append or cut point lists that can
 * serve as input for the convex and band calls.
 */
#include "engine/ui/UIMesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and then 128. Values outside
// 0..1 are clamped first, so the cast cannot wrap.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
glm::vec2 Perp(glm::vec2 v) {
    return {v.y, -v.x};
} // right-hand normal: outward for counter-clockwise
} // namespace

void UIMesh::Begin(const Texture* shapeTexture, TextureMode shapeMode, glm::vec2 whiteUv, float pixel) {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _shapeTexture = shapeTexture;
    _shapeMode = shapeMode;
    _whiteUv = whiteUv;
    // A zero, negative or NaN size fails the comparison and becomes 1, so fringes keep a positive
    // width.
    _pixel = pixel > 0.0f ? pixel : 1.0f;
    _clipped = false;
}

// Must run before the caller appends indices, because firstIndex is the list's current length.
// Only the last batch is considered for merging; joining an earlier one would change the draw
// order.
void UIMesh::Batch(const Texture* texture, TextureMode mode, std::uint32_t firstIndex) {
    if (!_batches.empty()) {
        UIBatch& b = _batches.back();
        // The rectangles are compared only when clipping is on, since _clip keeps its old value
        // after NoClip and must not split unclipped batches.
        const bool sameClip =
            b.Clipped == _clipped && (!_clipped || (b.Clip.Min == _clip.Min && b.Clip.Size == _clip.Size));
        if (b.BatchTexture == texture && b.Mode == mode && sameClip) return;
    }
    // IndexCount stays 0 here; the calling Add method sets it once its indices are in.
    UIBatch b;
    b.FirstIndex = firstIndex;
    b.BatchTexture = texture;
    b.Mode = mode;
    b.Clipped = _clipped;
    b.Clip = _clip;
    _batches.push_back(b);
}

void UIMesh::Vertex(glm::vec2 p, glm::vec2 uv, const glm::vec4& c, std::uint8_t edge) {
    DynamicVertex v;
    v.Position = {p.x, p.y, 0.0f};
    v.Uv = uv;
    v.Color[0] = Byte(c.r);
    v.Color[1] = Byte(c.g);
    v.Color[2] = Byte(c.b);
    v.Color[3] = Byte(c.a);
    v.Edge = edge;
    _vertices.push_back(v);
}

// Lays out n solid vertices followed by n fringe vertices, so corner i has its faded partner at
// base + n + i. A rectangle (n = 4) gives 8 vertices and 30 indices: 6 for the fill and 24 for the
// fringe.
void UIMesh::AddConvex(const glm::vec2* p, int n, const glm::vec4& color) {
    if (n < 3 || color.a <= 0.0f) return;
    Batch(_shapeTexture, _shapeMode, static_cast<std::uint32_t>(_indices.size()));
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    // Keeps the shape's rgb and drops only alpha, so the interpolated fringe fades out without
    // shifting towards black.
    const glm::vec4 clear(color.r, color.g, color.b, 0.0f);
    for (int i = 0; i < n; ++i)
        Vertex(p[i], _whiteUv, color);
    // A mirrored element turns its outline clockwise: outward is then to the left.
    float area = 0.0f;
    // Shoelace sum, twice the signed area; only its sign matters here.
    for (int i = 0; i < n; ++i)
        area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    const float side = area < 0.0f ? -1.0f : 1.0f;
    // Fringe: every corner pushed out along its corner normal by one pixel.
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index of the previous corner from going negative at
        // i = 0.
        const glm::vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
        glm::vec2 e0 = cur - prev, e1 = next - cur;
        const float l0 = glm::length(e0), l1 = glm::length(e1);
        glm::vec2 nrm(0.0f);
        // Repeated points make zero-length edges. Those add no normal, which avoids a division by
        // zero that would spread NaN into the vertex.
        if (l0 > 1e-6f) nrm += Perp(e0 / l0);
        if (l1 > 1e-6f) nrm += Perp(e1 / l1);
        const float len = glm::length(nrm);
        // Normalised to unit length, so a square corner moves out by about 0.71 pixel on each
        // axis, not by a full pixel on both.
        if (len > 1e-6f) nrm /= len;
        Vertex(cur + nrm * (_pixel * side), _whiteUv, clear);
    }
    // Triangle fan from the first corner, correct only because the polygon is convex.
    for (int i = 1; i + 1 < n; ++i) {
        _indices.push_back(base);
        _indices.push_back(base + i);
        _indices.push_back(base + i + 1);
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = base + i, b = base + (i + 1) % n;
        const std::uint32_t oa = base + n + i, ob = base + n + (i + 1) % n;
        _indices.insert(_indices.end(), {a, oa, ob, a, ob, b});
    }
    // Total minus start gives the right count both for a new batch and for one that already held
    // other shapes.
    _batches.back().IndexCount = static_cast<std::uint32_t>(_indices.size()) - _batches.back().FirstIndex;
}

// Each point pair yields 4 vertices and each segment 3 strips of 2 triangles. Three pairs left
// open give 12 vertices and 36 indices; closed, they give 54 indices.
void UIMesh::AddBand(const glm::vec2* outer, const glm::vec2* inner, int count, bool closed,
                     const glm::vec4& color) {
    if (count < 2 || color.a <= 0.0f) return;
    Batch(_shapeTexture, _shapeMode, static_cast<std::uint32_t>(_indices.size()));
    const glm::vec4 clear(color.r, color.g, color.b, 0.0f);
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    // Per point: outer fringe, outer, inner, inner fringe.
    for (int i = 0; i < count; ++i) {
        // The fringe direction comes from the pair itself, so unlike the convex case no winding
        // test is needed. Where both edges coincide, the fringe collapses to zero width.
        glm::vec2 dir = outer[i] - inner[i];
        const float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : glm::vec2(0.0f);
        Vertex(outer[i] + dir * _pixel, _whiteUv, clear);
        Vertex(outer[i], _whiteUv, color);
        Vertex(inner[i], _whiteUv, color);
        Vertex(inner[i] - dir * _pixel, _whiteUv, clear);
    }
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = base + 4 * i, b = base + 4 * ((i + 1) % count);
        // k selects the strip: 0 is the outer fringe, 1 the solid body, 2 the inner fringe.
        for (std::uint32_t k = 0; k < 3; ++k)
            _indices.insert(_indices.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    }
    _batches.back().IndexCount = static_cast<std::uint32_t>(_indices.size()) - _batches.back().FirstIndex;
}

// Adds no fringe and uses the caller's texture and mode, so a quad between shapes splits the batch
// unless both match. The bottom corners take uv.w because v1 is the bottom of the rectangle.
void UIMesh::AddQuad(const glm::vec2 c[4], const glm::vec4& uv, const glm::vec4& color,
                     const Texture* texture, TextureMode mode, std::uint8_t edge) {
    if (color.a <= 0.0f) return;
    Batch(texture, mode, static_cast<std::uint32_t>(_indices.size()));
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    Vertex(c[0], {uv.x, uv.w}, color, edge);
    Vertex(c[1], {uv.z, uv.w}, color, edge);
    Vertex(c[2], {uv.z, uv.y}, color, edge);
    Vertex(c[3], {uv.x, uv.y}, color, edge);
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    _batches.back().IndexCount = static_cast<std::uint32_t>(_indices.size()) - _batches.back().FirstIndex;
}

void RoundedRectOutline(const UIRect& r, float radius, int cornerSegments, std::vector<glm::vec2>& out) {
    // A 100 x 40 rectangle asked for radius 30 gets 20, which turns its short sides into half
    // circles.
    radius = std::clamp(radius, 0.0f, std::min(r.Size.x, r.Size.y) * 0.5f);
    const glm::vec2 lo = r.Min, hi = r.Max();
    if (radius <= 0.0f || cornerSegments < 1) {
        out.insert(out.end(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
        return;
    }
    // Corner centres counter-clockwise from bottom right, each sweeping a quarter turn.
    const glm::vec2 centres[4] = {{hi.x - radius, lo.y + radius},
                                  {hi.x - radius, hi.y - radius},
                                  {lo.x + radius, hi.y - radius},
                                  {lo.x + radius, lo.y + radius}};
    const float half = glm::half_pi<float>();
    for (int c = 0; c < 4; ++c) {
        // The first corner sweeps from -90 to 0 degrees, the last from 180 to 270.
        const float start = -half + half * c;
        // Both ends of the quarter turn are included; the straight sides are simply the gaps
        // between one arc's end and the next one's start.
        for (int s = 0; s <= cornerSegments; ++s) {
            const float a = start + half * static_cast<float>(s) / cornerSegments;
            out.push_back(centres[c] + glm::vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
}

void EllipseArc(const UIRect& r, float start, float sweep, int segments, std::vector<glm::vec2>& out) {
    segments = std::max(1, segments);
    const glm::vec2 c = r.Min + r.Size * 0.5f, h = r.Size * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        // The angle is applied before scaling by the half sizes, so on an ellipse that is not a
        // circle the point's actual direction differs from it between the axes.
        const float a = start + sweep * static_cast<float>(s) / segments;
        out.push_back(c + glm::vec2(std::cos(a) * h.x, std::sin(a) * h.y));
    }
}

// Walks the edges once, keeping inside corners and inserting a point wherever an edge crosses the
// line. A polygon wholly outside ends up empty, and an empty one stays empty.
void ClipConvex(std::vector<glm::vec2>& poly, glm::vec2 normal, float offset,
                std::vector<glm::vec2>& scratch) {
    scratch.clear();
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % n];
        const float da = glm::dot(a, normal) - offset, db = glm::dot(b, normal) - offset;
        if (da <= 0.0f) scratch.push_back(a);
        // Strict signs on both sides: a corner exactly on the line is already kept above and must
        // not be added again as a crossing. With da = -1 and db = 3 the cut lies at -1 / -4 = 0.25
        // of the edge.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
            scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    // Hands the old polygon's storage to scratch, so repeated cuts can reuse both buffers.
    poly.swap(scratch);
}

} // namespace Engine
