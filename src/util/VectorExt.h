#pragma once
// Angle helpers with the rules the game's courses are built on: unsigned and
// signed angles between directions (a signed angle of exactly opposite
// directions counts as +180), shortest-arc moves and blends of courses, and
// rounding with halves to even.
#include <glm/vec3.hpp>

namespace Util {

struct VectorExt {
    // Degrees between two directions, 0..180; 0 when either is (almost) zero.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // Angle() with the sign of dot(axis, from × to), 0 counting as positive:
    // about world up, a clockwise turn (seen from above) is positive.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    // t wrapped into [0, length].
    static float Repeat(float t, float length);
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // a blended towards b along the shorter arc by t (clamped to [0, 1]); not normalised.
    static float LerpAngle(float a, float b, float t);
    // current moved by at most maxDelta; reaches target exactly when closer.
    static float MoveTowards(float current, float target, float maxDelta);
    // The same along the shorter arc; returns target itself (not normalised) when within maxDelta.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Nearest integer, halves to the even one.
    static double RoundHalfEven(double value);
    // value rounded to `decimals` places, halves to even.
    static double RoundHalfEven(double value, int decimals);
    // Unit direction of a course in the ground plane (0: +z, 90: +x).
    static glm::vec3 DirectionOfCourse(float degrees);
    // v rotated by degrees about the world up axis (clockwise seen from above).
    static glm::vec3 RotateAboutUp(const glm::vec3& v, float degrees);
};

} // namespace Util
