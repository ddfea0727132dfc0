/*
 * Collects pushes on a debris body and keeps it in its world's list while enabled. Lasting pushes
 * pile up as accelerations until the world's next step uses and clears them; instant ones change
 * the velocities directly.
 */
#include "engine/physics/DebrisBody.h"

#include "engine/physics/DebrisWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace Engine::Physics {

// Leaving the list first keeps the world from stepping a dead body.
DebrisBody::~DebrisBody() {
    if (_world && _listed) _world->Remove(*this);
    if (_world) _world->CountBody(-1);
}

void DebrisBody::Awake() {
    if (_world) return;
    _world = &DebrisWorld::Of(GetScene().Loop());
    _world->CountBody(1);
}

void DebrisBody::OnEnable() {
    if (_world && !_listed) _world->Add(*this);
}

void DebrisBody::OnDisable() {
    if (_world && _listed) _world->Remove(*this);
}

void DebrisBody::SetKinematic(bool kinematic) {
    _kinematic = kinematic;
    if (kinematic) Stop();
}

// Clears pending pushes too, or the next step would set the body moving again.
void DebrisBody::Stop() {
    Velocity = AngularVelocity = _force = _torque = glm::vec3(0.0f);
    _sleeping = false;
}

// Keeps divisors positive: a zero, negative or NaN mass counts as 1.0e-6.
static float SafeMass(float m) {
    return m > 1.0e-6f ? m : 1.0e-6f;
}

void DebrisBody::AddForce(const glm::vec3& force, ForceMode mode) {
    _sleeping = false;
    switch (mode) {
    case ForceMode::Force:
        // A force of 10 on mass 2 adds an acceleration of 5, worth 0.1 of speed over a 0.02 s
        // step.
        _force += force / SafeMass(Mass);
        break;
    case ForceMode::Acceleration:
        _force += force;
        break;
    case ForceMode::Impulse:
        Velocity += force / SafeMass(Mass);
        break;
    case ForceMode::VelocityChange:
        Velocity += force;
        break;
    }
}

void DebrisBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    _sleeping = false;
    const float inertia = SafeMass(Mass * InertiaPerMass);
    switch (mode) {
    case ForceMode::Force:
        _torque += torque / inertia;
        break;
    case ForceMode::Acceleration:
        _torque += torque;
        break;
    case ForceMode::Impulse:
        AngularVelocity += torque / inertia;
        break;
    case ForceMode::VelocityChange:
        AngularVelocity += torque;
        break;
    }
}

void DebrisBody::AddExplosionForce(float force, const glm::vec3& epicenter, float radius,
                                   float upwardsModifier, ForceMode mode) {
    // Written this way round, the test also turns away NaN.
    if (!(force > 0.0f)) return;
    const glm::vec3 p = GetTransform().Position();
    const float distance = glm::length(p - epicenter);
    // Only the direction uses the lowered source; distance is still measured from the epicenter
    // itself.
    glm::vec3 away = p - (epicenter - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(away);
    // A body right at the source has no direction to fly in, so it goes straight up.
    away = len > 1.0e-6f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // Radius 2 at distance 4 gives half strength; a radius of zero or less gives full strength
    // everywhere.
    const float falloff = (radius > 0.0f && distance > radius) ? radius / distance : 1.0f;
    AddForce(away * (force * falloff), mode);
}

} // namespace Engine::Physics
