/*
 * Works on directions as vectors and on courses in degrees. The course functions wrap a difference
 * through Repeat and then pick the shorter arc, so crossing 360 needs no special care from
 * callers. Results are not wrapped back into one turn.
 */
#include "util/VectorExt.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Util {

float VectorExt::Angle(const glm::vec3& from, const glm::vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // Also keeps the division below away from zero.
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const float dot = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * 57.29578f;
}

float VectorExt::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float unsignedAngle = Angle(from, to);
    const float side = glm::dot(axis, glm::cross(from, to));
    return side >= 0.0f ? unsignedAngle : -unsignedAngle;
}

float VectorExt::Repeat(float t, float length) {
    // floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The clamp
    // catches rounding at the ends.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float VectorExt::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float VectorExt::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}

float VectorExt::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float VectorExt::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta, since the raw target may lie on the far side of the wrap. From 350
    // to 10 with maxDelta 5, delta is 20, the aim is 370 and the result 355.
    return MoveTowards(current, current + delta, maxDelta);
}

double VectorExt::RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode; halves go to even only in the default one,
    // where 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

double VectorExt::RoundHalfEven(double value, int decimals) {
    // Powers of ten up to 1e22 are exact doubles, the same pow gives: looked up, as the leaderboard
    // rounds every share every frame.
    static constexpr double Exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double scale = decimals >= 0 && decimals <= 22 ? Exact[decimals] : std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

glm::vec3 VectorExt::DirectionOfCourse(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

glm::vec3 VectorExt::RotateAboutUp(const glm::vec3& v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    // Clockwise seen from above: +z turns towards +x.
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

} // namespace Util
