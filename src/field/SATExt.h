#pragma once
// Separating-axis tests between oriented boxes and axis-aligned boxes in the ground plane.
#include "field/AABB2D.h"
#include "field/Interval2D.h"
#include "field/OBB2DData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace Field {

// One debug ray of the diagnostic overlap: from Origin along Direction (length included).
struct SATDebugRay {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f};
    glm::vec3 Color{0.0f};
};

// What the diagnostic overlap shows: its log line and two rays (the axis-aligned interval in
// cyan, the oriented one in green, shifted sideways so both stay visible).
struct SATAxisDiagnostic {
    std::string LogLine;
    SATDebugRay AabbRay;
    SATDebugRay ObbRay;
};

struct SATExt {
    // Projections of the box's four corners on the axis.
    static Interval2D GetInterval(const AABB2D& rect, glm::vec2 axis);
    // Projections of ToLocalPoint of the box's four own-frame corners on the axis. This is the
    // box in the frame built for the box-against-box test below, not its world placement.
    static Interval2D GetInterval(const OBB2DData& obb, glm::vec2 axis);
    // Touching intervals overlap.
    static bool OverlapOnAxis(const AABB2D& aabb, const OBB2DData& obb, glm::vec2 axis);
    // OverlapOnAxis, also logging its comparison and describing the two debug rays; index
    // stacks the rays of successive axes 10 units apart.
    static bool OverlapOnAxisVisualize(const AABB2D& aabb, const OBB2DData& obb, glm::vec2 axis, int index,
                                       SATAxisDiagnostic* diagnostic = nullptr);
    // The oriented box at its world placement against the axis-aligned box; touching overlaps.
    static bool Intersects(const OBB2DData& obb, const AABB2D& aabb);
    static bool Intersects(const AABB2D& aabb, const OBB2DData& obb) { return Intersects(obb, aabb); }
    // Two oriented boxes, tested in the frame of the first; touching overlaps.
    static bool Intersects(const OBB2DData& obb1, const OBB2DData& obb2);
    static glm::vec3 As3D(glm::vec2 point) { return {point.x, 0.0f, point.y}; }
};

} // namespace Field
