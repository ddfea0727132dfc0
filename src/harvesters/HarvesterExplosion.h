#pragma once
// The break-apart model of a harvester: a copy of its body in parts that fly
// apart from an epicentre on death, shrink away after the explosion time and
// are put back to their rest poses for the next death.
#include "core/IUpdatable.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenSequence.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
namespace Physics {
class DebrisBody;
}
namespace Particles {
class ParticleObject;
class ParticleSystem;
} // namespace Particles
} // namespace Engine
namespace Progress {
class ParticleGradientPreset;
}

namespace Harvesters {

// The rest pose of one part.
struct PartState {
    glm::vec3 LocalPosition{0.0f};
    glm::vec3 LocalScale{1.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Transform* m_Owner = nullptr;

    void Restore() const;
};

class HarvesterExplosion : public Engine::Behaviour, public Core::IUpdatable {
public:
    // ---- designer fields
    // Root of the break-apart model; active only while shown.
    Engine::Transform* m_Root = nullptr;
    // Centre of the blast.
    Engine::Transform* m_Epicenter = nullptr;
    // Drawn at each Show.
    float m_ExplosionForce = 0.0f;
    float m_ExplosionRaduis = 0.0f;
    // The flying parts.
    std::vector<Engine::Physics::DebrisBody*> m_PartList;
    // Wheel debris, on only for skins with wheels.
    std::vector<Engine::SceneObject*> _wheelsParticles;
    // Fire, smoke and debris, moved to the epicentre and restarted with every blast (an object
    // of its own, outside m_Root, so smoke outlives the wreck).
    Engine::Particles::ParticleObject* _blastParticles = nullptr;
    // Those that take the skin's destruction colours.
    std::vector<Engine::Particles::ParticleSystem*> _applyColorsToParticles;

    // Records every part's rest pose (once), then hides the model.
    void InitState();
    // Draws force and radius from the death settings and activates the model.
    void Show();
    // Sends the parts flying; nothing while exploding or with no force or radius.
    void Explode();
    // Animated: the parts shrink away, then the model is deactivated. Otherwise at once.
    void Hide(bool bAnimate);
    // Parts kinematic again, back on their rest poses.
    void Restore();
    void SetParticleWheels(bool state);
    // The colouring particles start with random colours of the preset's gradient.
    void SetParticleGradient(const Progress::ParticleGradientPreset& preset);

    bool IsInitialized() const { return _initialized; }
    bool IsExploding() const { return _exploding; }
    bool IsShown() const;
    float HideTimer() const { return _hideTimer; }
    const std::vector<PartState>& Parts() const { return _parts; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopFrameUpdate();

    std::vector<PartState> _parts;
    bool _initialized = false;
    bool _exploding = false;
    bool _updating = false;
    float _hideTimer = 0.0f;
    Engine::Tweening::TweenSequence _scaleDownSeq;
};

} // namespace Harvesters
