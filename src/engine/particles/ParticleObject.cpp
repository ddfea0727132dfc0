/*
 * Drives a group of particle systems as one effect: each call here is passed on to the systems in
 * _ps, which do the emitting and simulating themselves. Build creates them as children of the
 * effect's object and records their emission switches. Those recorded switches are what a pool
 * cycle relies on: a delayed decommission turns the live switches off, IsAvailable reports when
 * the remaining particles have gone, and Commission puts the recorded values back before the
 * object is activated again.
 */
#include "engine/particles/ParticleObject.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/trigonometric.hpp>

namespace Engine::Particles {

using Engine::Particles::EmitParams;
using Engine::Particles::ParticleSystem;

namespace {

glm::quat FromEuler(const glm::vec3& degrees) {
    return glm::quat(glm::radians(degrees));
}

} // namespace

ParticleObject& ParticleObject::Build(Scene& scene, const std::string& name, SceneObject* parent,
                                      const std::vector<const ParticleSystemSettings*>& emitters, int layer) {
    SceneObject& root = scene.CreateObject(name, parent);
    auto& fx = root.AddComponent<ParticleObject>();
    for (const ParticleSystemSettings* settings : emitters) {
        auto& ps = scene.CreateObject("Emitter", &root).AddComponent<ParticleSystem>();
        ps.Configure(*settings);
        ps.Layer = layer;
        fx._ps.push_back(&ps);
    }
    // Must follow the loop: the recorded switches are matched to _ps by index, so both lists need
    // the same length and order.
    fx.CaptureEmissionStates();
    return fx;
}

void ParticleObject::OnDestroy() {
    RemoveFromPool();
}

void ParticleObject::Restart() {
    for (ParticleSystem* ps : _ps) {
        // Play returns at once while a cycle is running, so without the Stop a playing system
        // would carry on instead of starting over.
        ps->Stop(true);
        ps->Play();
    }
}

void ParticleObject::Awake() {
    // Captures only when the lengths differ, so switches already recorded by Build are not
    // overwritten.
    if (_emissionStates.size() != _ps.size()) CaptureEmissionStates();
}

void ParticleObject::CaptureEmissionStates() {
    _emissionStates.clear();
    for (const ParticleSystem* ps : _ps)
        _emissionStates.push_back(ps->EmissionEnabled);
}

void ParticleObject::SetPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void ParticleObject::SetPositionRotation(const glm::vec3& position, const glm::quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

void ParticleObject::SetLocalPosition(const glm::vec3& position) {
    GetTransform().SetLocalPosition(position);
}

void ParticleObject::SetLocalRotation(const glm::quat& rotation) {
    GetTransform().SetLocalRotation(rotation);
}

void ParticleObject::ResetOwnPose() {
    GetTransform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void ParticleObject::Emit(const Engine::Transform& reference, bool overrideRotation, int count) {
    // Converted to degrees because the overload takes degrees and turns them back into radians.
    Emit(reference.Position(), glm::degrees(glm::eulerAngles(reference.Rotation())), overrideRotation, count);
}

void ParticleObject::Emit(const glm::vec3& position, const glm::vec3& eulerRotation, bool overrideRotation,
                          int count) {
    // The position passed in is in world space, and without overrideRotation the directions still
    // follow each system's world rotation. Clearing the effect's own pose keeps an earlier
    // placement from turning them.
    ResetOwnPose();
    EmitParams params;
    params.HasPosition = true;
    params.Position = position;
    // Particles start exactly at position; the shape still supplies their directions.
    params.ApplyShapeToPosition = false;
    params.HasRotation = overrideRotation;
    params.Rotation = FromEuler(eulerRotation);
    for (ParticleSystem* ps : _ps)
        ps->Emit(params, count);
}

void ParticleObject::ShapeEmit(const glm::vec3& position, const glm::vec3& eulerRotation,
                               bool overrideRotation, int count) {
    ResetOwnPose();
    const glm::quat rotation = FromEuler(eulerRotation);
    EmitParams params;
    params.HasPosition = true;
    params.Position = position;
    // The shape carries the rotation: turning the emission by it as well would turn it twice.
    // Our particles have no orientation of their own for overrideRotation to set.
    for (ParticleSystem* ps : _ps) {
        // The shape itself moves, so what it emits from stays there for later emissions too.
        Engine::Particles::EmitterShape& shape = ps->MutableSettings().Shape;
        // The place comes from params.Position, to which the sampled offset is added, so an offset
        // left in the shape would be counted on top of it.
        shape.Position = glm::vec3(0.0f);
        shape.Rotation = rotation;
        ps->Emit(params, count);
    }
}

void ParticleObject::StopAndClear() {
    for (ParticleSystem* ps : _ps)
        ps->Stop(true);
}

void ParticleObject::Clear() {
    for (ParticleSystem* ps : _ps)
        ps->Clear();
}

void ParticleObject::SetAsInfinityParticles() {
    for (ParticleSystem* ps : _ps) {
        // Ends the cycle but keeps the live particles. The new lifetime is read at emission, so
        // particles already alive keep the one they were given.
        ps->Stop(false);
        auto& s = ps->MutableSettings();
        s.Duration = 1e20f;
        s.StartLifetime = {1e20f, 1e20f};
        s.Looping = false;
        s.Space = Engine::Particles::SimulationSpace::World;
    }
}

void ParticleObject::ResetEmissionStates() {
    for (std::size_t i = 0; i < _ps.size() && i < _emissionStates.size(); ++i)
        _ps[i]->EmissionEnabled = _emissionStates[i];
}

void ParticleObject::SetShapeTarget(const Engine::MeshData* mesh) {
    for (ParticleSystem* ps : _ps) {
        auto& shape = ps->MutableSettings().Shape;
        shape.Kind = Engine::Particles::ShapeKind::Mesh;
        shape.SetMesh(mesh);
    }
}

void ParticleObject::AttachTo(Engine::Transform& parent) {
    Engine::Transform& t = GetTransform();
    // Parent first: the local values below are then relative to the new parent.
    t.SetParent(&parent, false);
    t.SetLocalPosition(_initialPos);
    t.SetLocalRotation(_initialRot);
    t.SetLocalScale(_initialScale);
}

void ParticleObject::Detach() {
    GetTransform().SetParent(nullptr, true);
}

void ParticleObject::DelayedDecommission() {
    // The systems are not stopped, so a looping one goes on playing without emitting.
    for (ParticleSystem* ps : _ps)
        ps->EmissionEnabled = false;
}

bool ParticleObject::IsAvailable() const {
    for (const ParticleSystem* ps : _ps) {
        // With emission switched off, IsAlive would stay true for as long as a looping cycle runs,
        // and the effect would never come free; the particle count alone decides then. With
        // emission on, a playing system counts as busy even between particles.
        const bool busy = ps->EmissionEnabled ? ps->IsAlive() : ps->ParticleCount() > 0;
        if (busy) return false;
    }
    return true;
}

void ParticleObject::Commission() {
    // Switches left off by DelayedDecommission come back before activation, so a system that
    // starts playing on enable can emit from its first update.
    ResetEmissionStates();
    Object().SetActive(true);
}

void ParticleObject::Decommission() {
    if (!IsCommissioned) return;
    // Unhooked before it goes back, so an idle effect does not stay under the object it was
    // attached to.
    Detach();
    Object().SetActive(false);
    ReturnToPool();
}

} // namespace Engine::Particles
