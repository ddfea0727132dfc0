/*
 * Casts ahead of a body and, on a hit, picks a course that is a multiple of 90 degrees. TurnFor
 * makes the casts and passes their results to Course, which is pure arithmetic on its arguments.
 * Configure has to run first, because the layer mask starts as NoLayers.
 */
#include "harvesters/WallLookAhead.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "harvesters/Steerer.h"
#include "util/VectorExt.h"

#include <cmath>

namespace Harvesters {

void WallLookAhead::Configure(const ScanData& scan, Engine::Physics::LayerMask obstacles) {
    _scan = scan;
    _scan.OnValidate();
    _obstacles = obstacles;
}

std::optional<Engine::Physics::RaycastHit>
WallLookAhead::CastLine(const Engine::Physics::PhysicsWorld& physics, const glm::vec3& origin,
                        const glm::vec3& direction, float distance) const {
    // The direction is scaled by the distance, so it must have unit length for the line to reach
    // exactly that far. Zero or a negative distance selects the unbounded ray.
    if (distance > 0.0f) return physics.Linecast(origin, origin + direction * distance, _obstacles);
    return physics.Raycast(origin, direction, Engine::Physics::PhysicsWorld::UnboundedDistance, _obstacles);
}

std::optional<float> WallLookAhead::TurnFor(const Engine::Physics::PhysicsWorld& physics,
                                            const Engine::Transform& pose, float course, float reach) const {
    const float c0 = Steerer::NormalizeCourse(course);
    const glm::vec3 origin = pose.Position();
    const glm::vec3 forward = pose.Forward();
    const auto hit = CastLine(physics, origin, forward, reach);
    if (!hit) return std::nullopt;

    // Only the sign of this angle matters to Course: it picks the side to turn to and the way to
    // snap.
    const float a = Util::VectorExt::SignedAngle(forward, hit->Normal, pose.Up());
    const bool leftBlocked = CastLine(physics, origin, -pose.Right(), reach).has_value();
    const bool rightBlocked = CastLine(physics, origin, pose.Right(), reach).has_value();
    return Course(c0, a, leftBlocked, rightBlocked, _scan._minScanAngle);
}

float WallLookAhead::Course(float c0, float normalAngle, bool leftBlocked, bool rightBlocked,
                            float minScanAngle) {
    float turn;
    if (rightBlocked)
        turn = -90.0f;
    else if (normalAngle >= 0.0f)
        turn = 90.0f;
    else
        turn = leftBlocked ? 90.0f : -90.0f;

    // With c0 30, normalAngle 120 and the right side clear, w is 120, rest is 30 and the snap
    // gives 90. That is a turn of 60, so a minScanAngle of 70 would move it on to 0.
    float w = static_cast<float>(Util::VectorExt::RoundHalfEven(Steerer::NormalizeCourse(c0 + turn)));
    const float rest = std::fmod(w, 90.0f);
    // Snap to a wall-parallel course, towards the side the wall's normal leans to.
    if (rest != 0.0f) w = normalAngle < 0.0f ? w + 90.0f - rest : w - rest;
    // Too small a turn would not clear the body: one quarter further back.
    if (std::fabs(w - c0) < minScanAngle) w -= 90.0f * (w - c0 >= 0.0f ? 1.0f : -1.0f);
    return w;
}

} // namespace Harvesters
