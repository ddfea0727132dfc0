/*
 * Turns an element's rectangle, shape and fill into convex pieces and hands them to the canvas
 * mesh. Populate sends rings to PopulateRing, draws sprites as one cropped quad, and builds the
 * other shapes as outlines in element space. Linear and radial fills cut those outlines with half
 * planes, and only then are the points mapped to canvas space. The point vectors are members,
 * reused from call to call, so their contents mean nothing between calls.
 */
#include "engine/ui/Image.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// The third coordinate is 1 so that the matrix's translation takes part.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// Angles run counter-clockwise from the right with y upwards; Left is the default case, half a
// turn.
float OriginAngle(FillOrigin o) {
    switch (o) {
    case FillOrigin::Bottom:
        return -glm::half_pi<float>();
    case FillOrigin::Right:
        return 0.0f;
    case FillOrigin::Top:
        return glm::half_pi<float>();
    default:
        return glm::pi<float>();
    }
}

// Segments for a curve of the given radius in pixels: smooth, but no more than needed.
int SegmentsFor(float radiusPixels, float sweep) {
    // A radius of 50 pixels gives 30 segments for a full turn, and a quarter of it rounds up to 8.
    // A radius of 10 would give 6 and is raised to 12.
    const int full = std::clamp(static_cast<int>(radiusPixels * 0.6f), 12, 96);
    return std::max(2, static_cast<int>(std::ceil(full * std::abs(sweep) / glm::two_pi<float>())));
}
} // namespace

void Image::Populate(const GraphicContext& c) {
    const glm::vec4 color = FinalColor(c.Alpha);
    if (color.a <= 0.0f || c.Local.Size.x <= 0.0f || c.Local.Size.y <= 0.0f) return;
    const float amount = std::clamp(FillAmount, 0.0f, 1.0f);
    // An empty fill draws nothing in any shape, including the star and triangle, which otherwise
    // ignore the fill.
    if (Fill != FillMethod::None && amount <= 0.0f) return;
    if (Shape == ImageShape::Ring) {
        PopulateRing(c, color);
        return;
    }
    const UIRect& r = c.Local;
    // Scale of the element: how many pixels one local unit spans (for segment counts).
    const float unitPixels = glm::length(glm::vec2(c.ToCanvas[0])) / c.Mesh->Pixel();

    // A radial fill cannot be shown as a cropped quad, so it goes on to the polygon code below,
    // which passes no texture.
    if (Shape == ImageShape::Rectangle && Picture.SourceTexture &&
        (Fill == FillMethod::None || Fill == FillMethod::Horizontal || Fill == FillMethod::Vertical)) {
        // A sprite: crop rectangle and uvs together.
        UIRect shown = r;
        glm::vec4 uv = Picture.UvRect;
        if (Fill == FillMethod::Horizontal) {
            // At a width of 200 and an amount of 0.25 with u from 0 to 1, 50 units are shown: u 0
            // to 0.25 from the left, or 0.75 to 1 at the right end.
            const float w = r.Size.x * amount, du = (uv.z - uv.x) * amount;
            if (Origin == FillOrigin::Right) {
                shown.Min.x = r.Max().x - w;
                uv.x = uv.z - du;
            } else {
                uv.z = uv.x + du;
            }
            shown.Size.x = w;
        } else if (Fill == FillMethod::Vertical) {
            // uv.y belongs to the top edge and uv.w to the bottom one, so a fill from the top
            // keeps uv.y and one from the bottom keeps uv.w.
            const float h = r.Size.y * amount, dv = (uv.w - uv.y) * amount;
            if (Origin == FillOrigin::Top) {
                shown.Min.y = r.Max().y - h;
                uv.w = uv.y + dv;
            } else {
                uv.y = uv.w - dv;
            }
            shown.Size.y = h;
        }
        const glm::vec2 corners[4] = {
            Apply(c.ToCanvas, shown.Min), Apply(c.ToCanvas, {shown.Max().x, shown.Min.y}),
            Apply(c.ToCanvas, shown.Max()), Apply(c.ToCanvas, {shown.Min.x, shown.Max().y})};
        c.Mesh->AddQuad(corners, uv, color, Picture.SourceTexture, TextureMode::Color);
        return;
    }

    // Maps the points in place, so a polygon must be fully clipped before it is emitted and is in
    // canvas space afterwards. Clipping can leave fewer than three points, which draw nothing.
    auto emit = [&](std::vector<glm::vec2>& poly) {
        if (poly.size() < 3) return;
        for (auto& p : poly)
            p = Apply(c.ToCanvas, p);
        c.Mesh->AddConvex(poly.data(), static_cast<int>(poly.size()), color);
    };

    _poly.clear();
    if (Shape == ImageShape::Star) {
        // Five kites round the centre, each convex, so the star needs no
        // concave fill; inner corners at 0.45 of the reach make a round star.
        const glm::vec2 centre = r.Min + r.Size * 0.5f;
        // Half the size on each axis, so the star stretches with a rectangle that is not square.
        const glm::vec2 reach = r.Size * 0.5f;
        auto at = [&](float angle, float scale) {
            return centre + glm::vec2(std::cos(angle), std::sin(angle)) * reach * scale;
        };
        const float step = glm::two_pi<float>() / 5.0f;
        for (int i = 0; i < 5; ++i) {
            // The first tip is at 90 degrees, straight up, and the others follow every 72, with
            // the inner corners 36 degrees to each side of a tip.
            const float tip = glm::half_pi<float>() + step * static_cast<float>(i);
            _poly = {centre, at(tip - step * 0.5f, 0.45f), at(tip, 1.0f), at(tip + step * 0.5f, 0.45f)};
            emit(_poly);
        }
        return;
    }
    if (Shape == ImageShape::Triangle) {
        _poly = {r.Min, {r.Max().x, r.Min.y + r.Size.y * 0.5f}, {r.Min.x, r.Max().y}};
        emit(_poly);
        return;
    }
    if (Shape == ImageShape::Ellipse) {
        // The longer half axis decides the segment count, so a flat ellipse stays smooth along its
        // long side.
        const float radius = std::max(r.Size.x, r.Size.y) * 0.5f * unitPixels;
        EllipseArc(r, 0.0f, glm::two_pi<float>(), SegmentsFor(radius, glm::two_pi<float>()), _poly);
        _poly.pop_back(); // the closing point repeats the first
    } else {
        const float radius = Shape == ImageShape::RoundedRectangle ? CornerRadius : 0.0f;
        RoundedRectOutline(r, radius, std::max(2, SegmentsFor(radius * unitPixels, glm::half_pi<float>())),
                           _poly);
    }

    if (Fill == FillMethod::Horizontal || Fill == FillMethod::Vertical) {
        const bool horizontal = Fill == FillMethod::Horizontal;
        const bool fromMax = horizontal ? Origin == FillOrigin::Right : Origin == FillOrigin::Top;
        const int axis = horizontal ? 0 : 1;
        // ClipConvex keeps the points where dot(n, p) <= d, so a lower bound is written with both
        // sides negated. For x from 0 to 200 and an amount of 0.25 from the right, n.x is -1 and d
        // is -150, which keeps x >= 150.
        glm::vec2 n(0.0f);
        if (fromMax) {
            n[axis] = -1.0f; // keep p >= max - amount * size
            ClipConvex(_poly, n, -(r.Max()[axis] - amount * r.Size[axis]), _scratch);
        } else {
            n[axis] = 1.0f; // keep p <= min + amount * size
            ClipConvex(_poly, n, r.Min[axis] + amount * r.Size[axis], _scratch);
        }
        emit(_poly);
        return;
    }
    // A full radial fill needs no cut and falls through to the plain emit at the end.
    if (Fill == FillMethod::Radial && amount < 1.0f) {
        // A wedge of at most half a turn is the shape cut by two half planes
        // through the centre; a larger one is a half shape plus such a wedge.
        const glm::vec2 centre = r.Min + r.Size * 0.5f;
        const float dir = FillClockwise ? -1.0f : 1.0f;
        const float start = OriginAngle(Origin);
        auto wedge = [&](float from, float sweep, std::vector<glm::vec2>& poly) {
            // Counter-clockwise wedge [a, b]: left of ray a, right of ray b.
            float a = from, b = from + sweep;
            if (sweep < 0.0f) std::swap(a, b);
            const glm::vec2 da(std::cos(a), std::sin(a)), db(std::cos(b), std::sin(b));
            // Both normals point out of the wedge. A quarter clockwise from the top runs from 90
            // to 0 degrees; after the swap a is 0 and b is 90, so na is (0, -1) and nb is (-1, 0),
            // which keeps the upper right quarter.
            const glm::vec2 na(da.y, -da.x), nb(-db.y, db.x);
            ClipConvex(poly, na, glm::dot(centre, na), _scratch);
            ClipConvex(poly, nb, glm::dot(centre, nb), _scratch);
        };
        const float total = amount * glm::two_pi<float>();
        if (total <= glm::pi<float>()) {
            wedge(start, dir * total, _poly);
            emit(_poly);
        } else {
            // The copy is taken before the first wedge cuts _poly. An amount of 0.75 is 270
            // degrees: half a turn from _poly, then the other 90 degrees from _pieces.
            _pieces = _poly;
            wedge(start, dir * glm::pi<float>(), _poly);
            emit(_poly);
            wedge(start + dir * glm::pi<float>(), dir * (total - glm::pi<float>()), _pieces);
            emit(_pieces);
        }
        return;
    }
    emit(_poly);
}

void Image::PopulateRing(const GraphicContext& c, const glm::vec4& color) {
    const UIRect& r = c.Local;
    // Limited to half the shorter side so that the inner rectangle cannot turn negative: 100 by 60
    // with a thickness of 40 uses 30 and leaves an inner size of 40 by 0.
    const float t = std::clamp(RingThickness, 0.0f, std::min(r.Size.x, r.Size.y) * 0.5f);
    if (t <= 0.0f) return;
    const UIRect innerRect{r.Min + glm::vec2(t), r.Size - glm::vec2(2.0f * t)};
    // Any method other than None sweeps round the ring, Horizontal and Vertical too.
    const float amount = Fill == FillMethod::None ? 1.0f : std::clamp(FillAmount, 0.0f, 1.0f);
    const float sweep = (FillClockwise ? -1.0f : 1.0f) * amount * glm::two_pi<float>();
    const float start = Fill == FillMethod::None ? 0.0f : OriginAngle(Origin);
    const float unitPixels = glm::length(glm::vec2(c.ToCanvas[0])) / c.Mesh->Pixel();
    // Both arcs get the same segment count, so point i of the outer one pairs with point i of the
    // inner one in the band.
    const int segments = SegmentsFor(std::max(r.Size.x, r.Size.y) * 0.5f * unitPixels, sweep);
    _outer.clear();
    _inner.clear();
    EllipseArc(r, start, sweep, segments, _outer);
    EllipseArc(innerRect, start, sweep, segments, _inner);
    const bool closed = amount >= 1.0f;
    // After a full turn the last point repeats the first; it is dropped and the band is told to
    // close itself.
    if (closed) {
        _outer.pop_back();
        _inner.pop_back();
    }
    for (auto& p : _outer)
        p = Apply(c.ToCanvas, p);
    for (auto& p : _inner)
        p = Apply(c.ToCanvas, p);
    c.Mesh->AddBand(_outer.data(), _inner.data(), static_cast<int>(_outer.size()), closed, color);
}

} // namespace Engine
