/*
 * Turns up to four optional wall points around a position into one side or corner value, and keeps
 * the nearer of two candidates for a side.
 */
#include "field/CloseWalls.h"

namespace Field {

namespace {

float SqrDistance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

// Opposite walls do not cancel out: left with right gives Left, forward with backward gives Top,
// and all four give TopLeft. Unknown remains for the case with no side set.
EWallSide CloseWalls::ToEWallSide() const {
    const bool l = LeftWall.has_value(), r = RightWall.has_value();
    const bool f = ForwardWall.has_value(), b = BackwardWall.has_value();
    if (!l && f && !r) return EWallSide::Top;
    if (l && !f && !b) return EWallSide::Left;
    if (!l && !f && r && !b) return EWallSide::Right;
    if (!l && !f && !r && b) return EWallSide::Bottom;
    if (l && f) return EWallSide::TopLeft;
    if (l && !f && b) return EWallSide::BtmLeft;
    if (!l && r && f) return EWallSide::TopRight;
    if (!l && r && !f && b) return EWallSide::BtmRight;
    return EWallSide::Unknown;
}

void CloseWalls::Offer(std::optional<glm::vec3>& side, glm::vec3 point, glm::vec3 position) {
    if (!side || SqrDistance(point, position) < SqrDistance(*side, position)) side = point;
}

} // namespace Field
