#pragma once
// A pooled particle effect: the particle systems under one scene object, moved,
// attached and emitted as one. Taken from its pool it restores each system's
// emission switch; a delayed decommission switches emission off and lets the
// live particles play out before the pool takes it back (IsAvailable).
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include <string>

namespace Engine {
struct MeshData;
class Scene;
class SceneObject;
class Transform;
} // namespace Engine

namespace Engine::Particles {

class ParticleSystem;
struct ParticleSystemSettings;

class ParticleObject : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // An effect named name under parent (nullptr: the scene root) with one system per emitter,
    // each on the render layer layer, its emission switches captured as the ones to restore.
    static ParticleObject& Build(Scene& scene, const std::string& name, SceneObject* parent,
                                 const std::vector<const ParticleSystemSettings*>& emitters, int layer = 0);

    // ---- designer fields
    std::vector<Engine::Particles::ParticleSystem*> _ps;
    // The local pose taken when attached.
    glm::vec3 _initialPos{0.0f};
    glm::quat _initialRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _initialScale{1.0f};

    void SetPosition(const glm::vec3& position);
    void SetPositionRotation(const glm::vec3& position, const glm::quat& rotation);
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);

    // Every system emits count particles at the reference's position (with its
    // rotation when overrideRotation is set).
    void Emit(const Engine::Transform& reference, bool overrideRotation, int count);
    // Euler angles in degrees.
    void Emit(const glm::vec3& position, const glm::vec3& eulerRotation, bool overrideRotation, int count);
    // Moves every system's emission shape to position and rotation, then emits from it (the
    // shape turned once, with or without overrideRotation).
    void ShapeEmit(const glm::vec3& position, const glm::vec3& eulerRotation, bool overrideRotation,
                   int count);
    // Every system drops its particles and starts a new cycle (its bursts and emission over time).
    void Restart();
    // Stops emitting and removes the live particles.
    void StopAndClear();
    // Removes the live particles only.
    void Clear();
    // Stopped, lifetimes of 1e20 seconds, no looping, world space: what is emitted stays.
    void SetAsInfinityParticles();
    // Each system's emission switch back to what it was when the effect was built.
    void ResetEmissionStates();
    // Every system emits from the surface of mesh.
    void SetShapeTarget(const Engine::MeshData* mesh);
    // Hangs the effect under parent with the initial local pose.
    void AttachTo(Engine::Transform& parent);
    void Detach();
    // Emission off; the pool takes the effect back once its particles are gone.
    void DelayedDecommission();

    // Whether any system is still busy: emitting and alive, or not emitting with particles left.
    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;

    // Records the current emission switches as the ones to restore (the template calls it once built).
    void CaptureEmissionStates();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResetOwnPose();

    std::vector<bool> _emissionStates;
};

} // namespace Engine::Particles
