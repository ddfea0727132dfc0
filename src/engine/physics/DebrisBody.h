#pragma once
// A flying part of a break-apart model: a small rigid body in 3-D with
// gravity, drag, spin and a flat ground to land and settle on. It needs no
// collision between parts; it only has to fly apart, settle, and be put back
// (SetKinematic(true) stops it; the owner restores the rest pose).
// DebrisWorld steps every simulated body in a fixed order, so runs repeat.
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine::Physics {

class DebrisWorld;

// How a push changes velocity: Force and Acceleration act over one fixed
// step; Impulse and VelocityChange at once. Force and Impulse divide by mass.
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

class DebrisBody : public Behaviour {
public:
    // world null: the debris world of the scene's app loop.
    explicit DebrisBody(DebrisWorld* world = nullptr) : _world(world) {}
    ~DebrisBody() override;

    float Mass = 1.0f;
    // Moment of inertia per unit of mass (that of a 1 m solid ball is 0.1).
    float InertiaPerMass = 0.1f;
    bool UseGravity = true;
    // Fraction of linear / angular speed lost per second in the air.
    float Drag = 0.05f;
    float AngularDrag = 0.5f;
    // Height of the body's pivot above the ground when it rests.
    float GroundOffset = 0.05f;

    // A kinematic body is left alone by the simulation (the rest state).
    bool IsKinematic() const { return _kinematic; }
    // Switching it on also stops the body.
    void SetKinematic(bool kinematic);

    // World-space velocities (angular in radians per second about the axis).
    glm::vec3 Velocity{0.0f};
    glm::vec3 AngularVelocity{0.0f};

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `epicenter` of strength `force`: full within `radius`,
    // falling off with distance beyond it (so every part flies). The push
    // comes from `upwardsModifier` below the epicenter, lifting parts.
    void AddExplosionForce(float force, const glm::vec3& epicenter, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Resting on the ground with (almost) no motion left.
    bool IsSleeping() const { return _sleeping; }
    void Stop();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DebrisWorld;
    DebrisWorld* _world;
    glm::vec3 _force{0.0f}, _torque{0.0f}; // accumulated for the next step (as accelerations)
    bool _kinematic = true;
    bool _sleeping = false;
    bool _listed = false;
};

} // namespace Engine::Physics
