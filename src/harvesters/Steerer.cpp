/*
 * Keeps a target course and a raw course, and turns the transform by bringing the raw one towards
 * the target each frame. Run must start a life, as it takes both from the transform's yaw.
 * Requests come through SetCourse, which checks the allowed range unless forced, or through
 * SetTargetDirection and SetWaypoint, which do not. The per-frame UpdateCourse turns first and
 * then sets the range from the near walls, so that range governs the requests made after it.
 */
#include "harvesters/Steerer.h"

#include "engine/app/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/GameConfig.h"
#include "util/VectorExt.h"

#include <algorithm>
#include <cmath>

namespace Harvesters {

void Steerer::Awake() {
    if (!m_Harvester) m_Harvester = Object().GetComponent<HarvesterMachine>();
    if (!_transform) _transform = &GetTransform();
}

float Steerer::NormalizeCourse(float course) {
    // For example, -450 climbs to -90 and then 270, while 725 becomes 5 through the modulo.
    while (course < 0.0f)
        course += 360.0f;
    return std::fmod(course, 360.0f);
}

bool Steerer::IsControlledByPlayer() const {
    return m_Harvester && m_Harvester->IsPlayer();
}

float Steerer::MaxTurnSpeed() const {
    const float speed = m_Harvester ? m_Harvester->Speed() : 0.0f;
    // NaN equals nothing, so the first call after construction or Run recomputes. A changed radius
    // alone is not noticed here.
    if (_harvesterSpeed == speed) return m_MaxTurnSpeed;
    _harvesterSpeed = speed;
    // The divisor is the turning circle's circumference: speed 10 at radius 2 gives about 0.8
    // revolutions per second.
    m_MaxTurnSpeed = speed / (m_MinTurnRadius * 6.2831855f);
    return m_MaxTurnSpeed;
}

void Steerer::SetTargetCourse(float course) {
    _targetCourse = course;
    _targetCourseChanged.OnNext(course);
}

void Steerer::Run() {
    const float yaw = Engine::Transform::YawOf(_transform->LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f));
    SetTargetCourse(yaw);
    _rawCourse = yaw;
    if (const Progress::GameConfig* config = Progress::GameConfig::Instance())
        m_MinTurnRadius =
            Engine::Random::Range(config->Controls.MinTurnRadius, config->Controls.MaxTurnRadius);
    // The turn rate depends on the radius just drawn.
    _harvesterSpeed = std::numeric_limits<float>::quiet_NaN();
}

bool Steerer::IsCourseAllowed(float c) const {
    if (m_MinAllowedCourse <= _maxAllowedCourse) return m_MinAllowedCourse <= c && c <= _maxAllowedCourse;
    // A wrapped range is tested in two pieces: with 270 to 90, courses 300 and 45 pass and 180
    // fails.
    return (m_MinAllowedCourse <= c && c < 360.0f) || (0.0f <= c && c <= _maxAllowedCourse);
}

void Steerer::SetCourse(float newCourse, bool bForce) {
    if (newCourse == _targetCourse && !bForce) return;
    const float c = NormalizeCourse(newCourse);
    if (bForce) {
        SetTargetCourse(c);
        UpdateCourse(_targetCourse, true);
        return;
    }
    // A course outside the range is dropped: the old target stays and no subscriber is told.
    if (IsCourseAllowed(c)) SetTargetCourse(c);
}

void Steerer::SetTargetDirection(const glm::vec3& direction) {
    const glm::vec3 up = _transform->Up();
    // The angle is added to the raw course without wrapping, so a raw course of 350 and an angle
    // of 20 give a target of 370.
    SetTargetCourse(_rawCourse + Util::VectorExt::SignedAngle(_transform->Forward(), direction, up));
}

void Steerer::SetWaypoint(const glm::vec3& wp) {
    SetTargetDirection(wp - _transform->Position());
}

void Steerer::UpdateCourse(float targetCourse, bool bForce, float deltaTime) {
    if (_targetCourse == _rawCourse && !bForce) return;
    float course;
    if (bForce) {
        // A forced turn reads the stored target, not the parameter, so the target must be set
        // first, as SetCourse does.
        course = _targetCourse;
    } else if (TurnsLikeUser()) {
        // At 0.5 revolutions per second and a frame of 0.02 s, t is 0.01: a hundredth of the
        // remaining angle, so the turn slows as it closes in.
        const float t = std::clamp(MaxTurnSpeed() * deltaTime, 0.0f, 1.0f);
        course = std::fmod(Util::VectorExt::LerpAngle(_rawCourse, targetCourse, t), 360.0f);
    } else {
        // With the same numbers and the default factor of 55, the limit is 0.55 degrees per frame,
        // however far the target is.
        const float maxDelta = _extraTurningSpeed * MaxTurnSpeed() * deltaTime;
        course = std::fmod(Util::VectorExt::MoveTowardsAngle(_rawCourse, targetCourse, maxDelta), 360.0f);
    }
    _rawCourse = course;
    m_ClampedCourse = NormalizeCourse(course);
    _transform->SetRotation(Engine::Transform::YawRotation(_rawCourse));
}

void Steerer::UpdateCourse(float deltaTime) {
    UpdateCourse(_targetCourse, false, deltaTime);
    // Starting from the full circle each frame lifts the restriction once no wall is near.
    m_MinAllowedCourse = 0.0f;
    _maxAllowedCourse = 360.0f;
    if (!m_Harvester) return;
    const std::optional<Field::CloseWalls>& walls = m_Harvester->NearWalls();
    if (walls && walls->HasAny())
        AllowedRangeFor(walls->ToEWallSide(), m_MinAllowedCourse, _maxAllowedCourse);
}

// A wall leaves the half circle that does not head into it, and a corner the overlap of its two
// walls: Top gives 90 to 270 and Left 0 to 180, so TopLeft gives 90 to 180. Where the maximum is
// 0, the range wraps and still admits courses up to 360.
void Steerer::AllowedRangeFor(Field::EWallSide side, float& minCourse, float& maxCourse) {
    using Field::EWallSide;
    switch (side) {
    case EWallSide::Top:
        minCourse = 90.0f, maxCourse = 270.0f;
        return;
    case EWallSide::Right:
        minCourse = 180.0f, maxCourse = 0.0f;
        return;
    case EWallSide::Bottom:
        minCourse = 270.0f, maxCourse = 90.0f;
        return;
    case EWallSide::Left:
        minCourse = 0.0f, maxCourse = 180.0f;
        return;
    case EWallSide::TopLeft:
        minCourse = 90.0f, maxCourse = 180.0f;
        return;
    case EWallSide::TopRight:
        minCourse = 180.0f, maxCourse = 270.0f;
        return;
    case EWallSide::BtmLeft:
        minCourse = 0.0f, maxCourse = 90.0f;
        return;
    case EWallSide::BtmRight:
        minCourse = 270.0f, maxCourse = 0.0f;
        return;
    default:
        minCourse = 0.0f, maxCourse = 360.0f;
        return;
    }
}

} // namespace Harvesters
