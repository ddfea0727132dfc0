/*
 * Decides whether boxes overlap by projecting both onto candidate axes and comparing the
 * intervals; one axis with a gap proves them apart. Two rectangles need four axes, the two edge
 * directions of each. Against a world box, the oriented box is projected at its world placement
 * through WorldInterval. For two oriented boxes, the second is rebuilt in the first one's frame,
 * so the first can be treated as axis-aligned. The two paths use different projections of an
 * oriented box, which must not be mixed.
 */
#include "field/SATExt.h"

#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

namespace Field {

namespace {

float Dot(glm::vec2 a, glm::vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Local offsets go to the world through the transpose of ToLocalRotation: offset.x * c0 + offset.y * c1.
glm::vec2 ToWorldOffset(const OBB2DData& obb, glm::vec2 offset) {
    return offset.x * obb.ToLocalRotation[0] + offset.y * obb.ToLocalRotation[1];
}

// All four corners are taken because the extreme ones change with the axis. An unrotated box
// centred at (5, 0) with half extents (2, 1) gives [3, 7] on the x axis.
Interval2D WorldInterval(const OBB2DData& obb, glm::vec2 axis) {
    const glm::vec2 ex = ToWorldOffset(obb, {obb.HalfExtents.x, 0.0f});
    const glm::vec2 ey = ToWorldOffset(obb, {0.0f, obb.HalfExtents.y});
    Interval2D result;
    result.Take(Dot(obb.Center - ex - ey, axis));
    result.Take(Dot(obb.Center + ex + ey, axis));
    result.Take(Dot(obb.Center - ex + ey, axis));
    result.Take(Dot(obb.Center + ex - ey, axis));
    return result;
}

// Both comparisons are needed, and equality counts: [0, 2] and [2, 5] overlap, while [5, 6] and
// [1, 2] pass the second comparison but fail the first.
bool Overlap(const Interval2D& a, const Interval2D& b) {
    return a.Min <= b.Max && a.Max >= b.Min;
}

} // namespace

Interval2D SATExt::GetInterval(const AABB2D& rect, glm::vec2 axis) {
    const glm::vec2 lo = rect.Min();
    const glm::vec2 hi = rect.Max();
    Interval2D result;
    result.Take(Dot(lo, axis));
    result.Take(Dot(hi, axis));
    result.Take(Dot(glm::vec2{lo.x, hi.y}, axis));
    result.Take(Dot(glm::vec2{hi.x, lo.y}, axis));
    return result;
}

Interval2D SATExt::GetInterval(const OBB2DData& obb, glm::vec2 axis) {
    Interval2D result;
    result.Take(Dot(obb.ToLocalPoint(obb.Min), axis));
    result.Take(Dot(obb.ToLocalPoint(obb.Max), axis));
    result.Take(Dot(obb.ToLocalPoint(glm::vec2{obb.Min.x, obb.Max.y}), axis));
    result.Take(Dot(obb.ToLocalPoint(glm::vec2{obb.Max.x, obb.Min.y}), axis));
    return result;
}

// The oriented box goes through its ToLocalPoint interval here, so this suits the second box built
// by the two-box test, not a box described by its world placement.
bool SATExt::OverlapOnAxis(const AABB2D& aabb, const OBB2DData& obb, glm::vec2 axis) {
    return Overlap(GetInterval(aabb, axis), GetInterval(obb, axis));
}

bool SATExt::OverlapOnAxisVisualize(const AABB2D& aabb, const OBB2DData& obb, glm::vec2 axis, int index,
                                    SATAxisDiagnostic* diagnostic) {
    const Interval2D a = GetInterval(aabb, axis);
    const Interval2D b = GetInterval(obb, axis);
    std::string line = fmt::format("Axis ({}, {}) bMin:{}<=aMax{} {} aMin:{}<=bMax{}", axis.x, axis.y, b.Min,
                                   a.Max, a.Max >= b.Min ? "True" : "False", a.Min, b.Max);
    spdlog::info("{}", line);
    if (diagnostic) {
        const glm::vec3 axis3 = As3D(axis);
        const glm::vec3 origin{0.0f, 0.0f, 10.0f * static_cast<float>(index)};
        diagnostic->LogLine = std::move(line);
        // The rays show the lengths of the intervals, not their positions: both start at the
        // stacked origin, whatever the minimum is.
        diagnostic->AabbRay = {origin, axis3 * (a.Max - a.Min), {0.0f, 1.0f, 1.0f}};
        // The cross product with the up vector is sideways to the axis on the ground: axis (1, 0)
        // gives a shift of (0, 0, 0.1).
        const glm::vec3 side = 0.1f * glm::cross(axis3, glm::vec3{0.0f, 1.0f, 0.0f});
        diagnostic->ObbRay = {origin + side, axis3 * (b.Max - b.Min), {0.0f, 1.0f, 0.0f}};
    }
    return Overlap(a, b);
}

bool SATExt::Intersects(const OBB2DData& obb, const AABB2D& aabb) {
    // The box's own interval primitive above describes it in the mirrored frame the box-against-box
    // test builds; against a world box the box must be projected where it stands in the world.
    const glm::vec2 axes[4] = {{1.0f, 0.0f},
                               {0.0f, 1.0f},
                               ToWorldOffset(obb, NormalizeSafe({obb.HalfExtents.x, 0.0f})),
                               ToWorldOffset(obb, NormalizeSafe({0.0f, obb.HalfExtents.y}))};
    // If an axis comes out as zero, both intervals are [0, 0], so it can't separate the boxes and
    // the other axes decide.
    for (const glm::vec2& axis : axes) {
        if (!Overlap(GetInterval(aabb, axis), WorldInterval(obb, axis))) return false;
    }
    return true;
}

bool SATExt::Intersects(const OBB2DData& obb1, const OBB2DData& obb2) {
    const AABB2D first{obb1.Center, obb1.HalfExtents};
    // The relative angle is the first rotation minus the second: 0.5 and 0.2 radians give 0.3. The
    // order matters, as it has to agree with the frame ToLocalPoint produces.
    const OBB2DData second = OBB2DData::CreateWithRadians(obb1.ToLocalPoint(obb2.Center), obb2.HalfExtents,
                                                          obb1.Rotation - obb2.Rotation);
    if (!OverlapOnAxis(first, second, {1.0f, 0.0f})) return false;
    if (!OverlapOnAxis(first, second, {0.0f, 1.0f})) return false;
    if (!OverlapOnAxis(first, second, second.AxisX())) return false;
    return OverlapOnAxis(first, second, second.AxisY());
}

} // namespace Field
