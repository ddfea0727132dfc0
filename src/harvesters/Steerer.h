#pragma once
// The course controller of a harvester: the course it faces, the course it
// turns towards, how fast it may turn, and the range of courses the walls near
// it allow. Courses are compass degrees: 0 faces +z, 90 faces +x.
#include "engine/rx/Subject.h"
#include "engine/scene/Behaviour.h"
#include "field/CloseWalls.h"

#include <glm/vec3.hpp>

#include <limits>

namespace Engine {
class Transform;
}
namespace EntitiesExt {
class EntityContainer;
}

namespace Harvesters {

class HarvesterMachine;

class Steerer : public Engine::Behaviour {
public:
    // ---- designer fields, in declaration order
    // Current course normalised to [0, 360).
    float m_ClampedCourse = 0.0f;
    // Turning radius, re-drawn at every Run.
    float m_MinTurnRadius = 1.0f;
    // Cached turn rate (revolutions per second), see MaxTurnSpeed.
    mutable float m_MaxTurnSpeed = 0.0f;
    // Allowed course range; min > max means it wraps through 0.
    float m_MinAllowedCourse = 0.0f;
    float _maxAllowedCourse = 0.0f;
    // Rivals turn at most this many degrees per revolution-per-second per second.
    // At 360 a rival drives exactly the circle of radius m_MinTurnRadius.
    float _extraTurningSpeed = 55.0f;
    // Turns by the rivals' rule even on the user's harvester: set when the
    // user's seat is driven by the rivals' tree (the autopilot).
    bool _turnsLikeRival = false;
    HarvesterMachine* m_Harvester = nullptr;
    EntitiesExt::EntityContainer* _entityContainer = nullptr;
    Engine::Transform* _transform = nullptr;

    // Fired with every new target course.
    const Rx::Subject<float>& TargetCourseChanged() const { return _targetCourseChanged; }

    // Starts a life: target and raw course from the transform's yaw, a new turning radius.
    void Run();
    // Asks for a course; forced, it is faced at once; otherwise it must lie in the allowed range.
    void SetCourse(float newCourse, bool bForce);
    // Target course towards a world direction (no range check, no normalisation).
    void SetTargetDirection(const glm::vec3& direction);
    // Target course towards a world point.
    void SetWaypoint(const glm::vec3& wp);
    // The per-frame step: turn towards the target, then narrow the range by the walls near the harvester.
    void UpdateCourse(float deltaTime);
    // Turns towards targetCourse by one frame's share (or at once when forced).
    void UpdateCourse(float targetCourse, bool bForce, float deltaTime = 0.0f);
    bool IsCourseAllowed(float course) const;

    // The harvester is the user's.
    bool IsControlledByPlayer() const;
    // Turns by the user's rule (a share of the way per frame) rather than the
    // rivals' (a fixed rate): the user's harvester, unless the autopilot drives it.
    bool TurnsLikeUser() const { return IsControlledByPlayer() && !_turnsLikeRival; }
    // Speed / (turn radius × 2π), recomputed only when the harvester's speed changed.
    float MaxTurnSpeed() const;
    float Course() const { return m_ClampedCourse; }
    float MinAllowedCourse() const { return m_MinAllowedCourse; }
    float MaxAllowedCourse() const { return _maxAllowedCourse; }
    float TargetCourse() const { return _targetCourse; }
    // Sets the target course and fires TargetCourseChanged.
    void SetTargetCourse(float course);
    float RawCourse() const { return _rawCourse; }
    void SetRawCourse(float course) { _rawCourse = course; }
    // The allowed range is not exactly 0..360.
    bool HasRestrictions() const { return !(m_MinAllowedCourse == 0.0f && _maxAllowedCourse == 360.0f); }

    // The allowed range for a summary of near walls.
    static void AllowedRangeFor(Field::EWallSide side, float& minCourse, float& maxCourse);
    // Adds 360 while negative, then takes the value modulo 360.
    static float NormalizeCourse(float course);

protected:
    void Awake() override;

private:
    Rx::Subject<float> _targetCourseChanged;
    float _targetCourse = 0.0f;
    float _rawCourse = 0.0f;
    mutable float _harvesterSpeed = std::numeric_limits<float>::quiet_NaN();
};

} // namespace Harvesters
