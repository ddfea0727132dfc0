#pragma once
// The wall faces of one zone that look into the playable area, one per side that has a wall.
#include "field/Box3D.h"

#include <optional>
#include <vector>

namespace Field {

enum class EZoneType : int {
    Unknown = -1,  // ignored by every check
    Container = 1, // harvesters stay inside the four walls
    Walls = 2,     // harvesters stay outside the four walls (an obstacle)
};

class BoundsInfo {
public:
    // Each side box has its collider's centre and size, flattened onto the kept face.
    std::optional<Box3D> TopBound;
    std::optional<Box3D> RightBound;
    std::optional<Box3D> BottomBound;
    std::optional<Box3D> LeftBound;
    // The box around every present side box; only for drawing.
    std::optional<Box3D> Borders;
    // The present side boxes, in the order top, right, bottom, left.
    std::vector<Box3D> AllBounds;

    BoundsInfo() = default;
    // A container keeps the inner faces of its walls, an obstacle the outer ones; a zone of
    // unknown type gets no side boxes.
    BoundsInfo(EZoneType zoneType, const std::optional<Box3D>& top, const std::optional<Box3D>& right,
               const std::optional<Box3D>& bottom, const std::optional<Box3D>& left);

    // The collider box reduced to its face at min or max of one axis (0 = x, 2 = z).
    static Box3D FaceAt(const Box3D& collider, int axis, bool atMax);
};

} // namespace Field
