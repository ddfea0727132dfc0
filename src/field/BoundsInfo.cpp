/*
 * Flattens up to four wall boxes of a zone to the faces that border the playable area, then
 * gathers the present ones in a list and an enclosing box.
 */
#include "field/BoundsInfo.h"

namespace Field {

Box3D BoundsInfo::FaceAt(const Box3D& collider, int axis, bool atMax) {
    Box3D face = collider;
    face.Center[axis] = atMax ? collider.Max()[axis] : collider.Min()[axis];
    face.Size[axis] = 0.0f;
    return face;
}

BoundsInfo::BoundsInfo(EZoneType zoneType, const std::optional<Box3D>& top, const std::optional<Box3D>& right,
                       const std::optional<Box3D>& bottom, const std::optional<Box3D>& left) {
    // Other zone types leave every member empty, including Borders.
    if (zoneType != EZoneType::Container && zoneType != EZoneType::Walls) return;
    constexpr int X = 0, Z = 2;
    // A container's walls face inward (top wall: its min z face); an obstacle's face outward.
    const bool outward = zoneType == EZoneType::Walls;
    // For a top wall centred at z = 10 and 2 deep, a container keeps z = 9 and an obstacle z = 11.
    // Bottom and left use the negated flag because their inward side is the maximum.
    if (top) TopBound = FaceAt(*top, Z, outward);
    if (right) RightBound = FaceAt(*right, X, outward);
    if (bottom) BottomBound = FaceAt(*bottom, Z, !outward);
    if (left) LeftBound = FaceAt(*left, X, !outward);
    for (const auto* side : {&TopBound, &RightBound, &BottomBound, &LeftBound}) {
        if (!*side) continue;
        AllBounds.push_back(**side);
    }
    if (!AllBounds.empty()) Borders = Box3D::Enclosing(AllBounds);
}

} // namespace Field
