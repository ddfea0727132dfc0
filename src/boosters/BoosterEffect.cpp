/*
 * Takes a pooled visual through one use. Commission counts the use and switches the object on,
 * Play grows it towards B and signs it up for updates when it spins or has a lifetime, and
 * DelayedDecommission, called from outside or by the lifetime, shrinks it back to A. The tweener's
 * A-reached event then leads to Decommission, which hands back a guest, detaches the effect and
 * returns it to the pool.
 */
#include "boosters/BoosterEffect.h"

#include "engine/particles/ParticleObject.h"
#include "engine/particles/ParticleSystem.h"

#include "core/UpdateSystemExt.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "util/ABTweener.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Boosters {

void BoosterEffect::Awake() {
    if (_scaleTweener)
        _ltt.Add(_scaleTweener->OnAReached().Subscribe([this](bool forced) {
            // Play's ForceA is a forced arrival, and this test keeps such a jump from ending the
            // effect.
            if (_shrinking && !forced) Decommission();
        }));
}

void BoosterEffect::OnDestroy() {
    ReturnGuest();
    _ltt.Dispose();
    RemoveFromPool();
}

void BoosterEffect::AttachTo(Engine::Transform* parent, const glm::vec3& localPosition) {
    Engine::Transform& t = GetTransform();
    if (parent == nullptr) {
        t.SetParent(nullptr, true);
        return;
    }
    t.SetParent(parent, false);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

void BoosterEffect::Carry(Engine::Transform& guest, Engine::Transform& home) {
    ReturnGuest();
    _guest = &guest;
    _guestHome = &home;
    guest.SetParent(&GetTransform(), false);
    guest.SetLocalPosition(glm::vec3(0.0f));
    guest.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BoosterEffect::ReturnGuest() {
    if (_guest == nullptr) return;
    Engine::Transform& guest = *_guest;
    Engine::Transform& home = *_guestHome;
    // Cleared before the move, so a second call finds no guest.
    _guest = _guestHome = nullptr;
    guest.SetParent(&home, false);
    guest.SetLocalPosition(glm::vec3(0.0f));
}

void BoosterEffect::SetShownScale(const glm::vec3& scale) {
    if (_scaleTweener) _scaleTweener->ScaleB = scale;
}

void BoosterEffect::Play() {
    _playing = true;
    _shrinking = false;
    _paused = false;
    _age = 0.0f;
    if (_scaleTweener) {
        _scaleTweener->ForceA();
        _scaleTweener->DoB();
    }
    if (_particles) {
        _particles->ResetEmissionStates();
        _particles->Restart();
    }
    // A replay while still signed up must not register twice; an effect with neither spin nor
    // lifetime needs no updates.
    if (!_updating && (_spinSpeed != 0.0f || _lifetime > 0.0f)) {
        _updating = true;
        Core::UpdateSystemExt::StartUpdate(this);
    }
}

void BoosterEffect::OnSystemUpdate(float deltaTime) {
    // A pause holds back the age as well as the spin, so the lifetime stretches by the paused
    // time.
    if (_paused || !_playing) return;
    if (_spinTarget && _spinSpeed != 0.0f) {
        // Wrapped to stay within one turn: 350 degrees plus 90 per second over 0.2 s gives 368,
        // stored as 8.
        _spinAngle = std::fmod(_spinAngle + _spinSpeed * deltaTime, 360.0f);
        _spinTarget->SetLocalYaw(_spinAngle);
    }
    _age += deltaTime;
    if (_lifetime > 0.0f && _age >= _lifetime) DelayedDecommission();
}

void BoosterEffect::DelayedDecommission() {
    if (!IsCommissioned || _shrinking) return;
    _playing = false;
    _shrinking = true;
    if (_particles) _particles->DelayedDecommission();
    // Without a tweener, or when inactive in the hierarchy, the effect skips the shrink and goes
    // back at once.
    if (_scaleTweener && Object().ActiveInHierarchy())
        _scaleTweener->DoA();
    else
        Decommission();
}

bool BoosterEffect::IsAvailable() const {
    if (_playing || _shrinking) return false;
    // Particles of a switched-off effect are frozen, not busy.
    if (_particles)
        for (const Engine::Particles::ParticleSystem* ps : _particles->_ps)
            if (ps->IsActiveAndEnabled() && ps->ParticleCount() > 0) return false;
    return true;
}

void BoosterEffect::Commission() {
    ++_commissions;
    Object().SetActive(true);
}

void BoosterEffect::Decommission() {
    if (!IsCommissioned) return;
    _playing = false;
    _shrinking = false;
    if (_updating) {
        _updating = false;
        Core::UpdateSystemExt::StopUpdate(this);
    }
    // The guest leaves before the object is switched off, otherwise it would go inactive along
    // with its parent.
    ReturnGuest();
    GetTransform().SetParent(nullptr, false);
    Object().SetActive(false);
    ReturnToPool();
}

void BoosterEffect::OnDisable() {
    if (_updating) {
        _updating = false;
        Core::UpdateSystemExt::StopUpdate(this);
    }
}

} // namespace Boosters
