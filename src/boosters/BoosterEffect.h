#pragma once
// A pooled visual of a booster (a shield bubble, an ice shell, a speed trail, a
// badge, a sweep ring, a patch of bonus plants): a procedural model that grows
// in when played, may spin about the vertical axis and may end by itself after a
// lifetime; a delayed decommission shrinks it and gives it back to its pool. It
// may carry particle systems, started with it; sounds come with the sound work.
#include "core/IUpdatable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
namespace Particles {
class ParticleObject;
}
} // namespace Engine
namespace Util {
class ABTweener;
}

namespace Boosters {

class BoosterEffect : public Engine::Behaviour, public Engine::IGenericPoolElement, public Core::IUpdatable {
public:
    // ---- designer fields
    // Grows in (B) and shrinks away (A).
    Util::ABTweener* _scaleTweener = nullptr;
    // The spinning part; degrees per second about the vertical axis (0: none).
    Engine::Transform* _spinTarget = nullptr;
    float _spinSpeed = 0.0f;
    // Seconds after Play until it shrinks away by itself (<= 0: until told).
    float _lifetime = 0.0f;
    // Particles restarted with Play (nullptr: none); a delayed decommission stops their emission.
    Engine::Particles::ParticleObject* _particles = nullptr;

    // Hangs the effect under parent at localPosition (nullptr: stays where it is, in the world).
    void AttachTo(Engine::Transform* parent, const glm::vec3& localPosition = glm::vec3(0.0f));
    // Shown scale: the size it grows to (a sweep ring's radius).
    void SetShownScale(const glm::vec3& scale);
    // Grows in and starts spinning and its lifetime.
    void Play();
    // Freezes or resumes the spin.
    void SetPaused(bool paused) { _paused = paused; }
    // Stops, shrinks away, then goes back to its pool.
    void DelayedDecommission();
    bool IsPlaying() const { return _playing; }

    void OnSystemUpdate(float deltaTime) override;

    // Pool element: available once it has shrunk away.
    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    // Hangs guest (an object of another booster) under this effect at its origin until the effect
    // goes back to its pool or is destroyed, when guest returns under home at home's origin: the
    // match cleanup gives effects back and destroys them while the guest's owner may still be out.
    // One guest at a time; home must outlive the stay or take the guest back first (ReturnGuest).
    void Carry(Engine::Transform& guest, Engine::Transform& home);
    // Hands the guest back under its home now; nothing when there is none.
    void ReturnGuest();
    // How many times the effect was taken from its pool: tells one use from the next.
    std::uint32_t Commissions() const { return _commissions; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Rx::CompositeDisposable _ltt;
    float _age = 0.0f;
    float _spinAngle = 0.0f;
    bool _playing = false;
    bool _shrinking = false;
    bool _paused = false;
    bool _updating = false;
    std::uint32_t _commissions = 0;
    Engine::Transform* _guest = nullptr;
    Engine::Transform* _guestHome = nullptr;
};

} // namespace Boosters
