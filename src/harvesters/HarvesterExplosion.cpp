/*
 * Takes a harvester's wreck from rest to blast and away again. InitState records the rest poses,
 * Show draws the blast's strength and activates the model, and Explode throws the parts and starts
 * a timer. When the timer runs out, an animated Hide shrinks the parts and then deactivates the
 * model. Restore has to run before a further Explode can take effect, since it clears the
 * exploding flag.
 */
#include "harvesters/HarvesterExplosion.h"

#include "core/UpdateSystemExt.h"
#include "engine/app/Random.h"
#include "engine/particles/ParticleObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/DebrisBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "progress/GameConfig.h"
#include "progress/ParticleGradientPreset.h"

namespace Harvesters {

namespace {

// The config is looked up on each call, so one that appears later is picked up. The defaults are
// static, which keeps the returned reference valid when there is no config.
const Progress::GameConfig::DeathSettingsData& Death() {
    static const Progress::GameConfig::DeathSettingsData defaults;
    const Progress::GameConfig* config = Progress::GameConfig::Instance();
    return config ? config->DeathSettings : defaults;
}

} // namespace

void PartState::Restore() const {
    m_Owner->SetLocalPosition(LocalPosition);
    m_Owner->SetLocalScale(LocalScale);
    m_Owner->SetLocalRotation(LocalRotation);
}

bool HarvesterExplosion::IsShown() const {
    return m_Root && m_Root->Object().ActiveSelf();
}

void HarvesterExplosion::InitState() {
    // A second recording could take thrown or shrunken parts for the rest pose, so only the first
    // call counts.
    if (_initialized) return;
    _initialized = true;
    _parts.clear();
    for (Engine::Physics::DebrisBody* body : m_PartList) {
        Engine::Transform& t = body->GetTransform();
        _parts.push_back({t.LocalPosition(), t.LocalScale(), t.LocalRotation(), &t});
    }
    Hide(false);
}

void HarvesterExplosion::Show() {
    const auto& death = Death();
    m_ExplosionForce = Engine::Random::Range(death.MinExplosionForce, death.MaxExplosionForce);
    m_ExplosionRaduis = Engine::Random::Range(death.MinExplosionRadius, death.MaxExplosionRadius);
    if (m_Root) m_Root->Object().SetActive(true);
}

void HarvesterExplosion::Explode() {
    // Force and radius are 0 until Show has drawn them, so an Explode without an earlier Show does
    // nothing.
    if (_exploding || m_ExplosionForce <= 0.0f || m_ExplosionRaduis <= 0.0f) return;
    // Has to come before the flag is set, because Restore clears it. It also brings back parts
    // that an earlier Hide shrank.
    Restore();
    _exploding = true;
    const glm::vec3 epicenter = m_Epicenter ? m_Epicenter->Position() : GetTransform().Position();
    for (Engine::Physics::DebrisBody* body : m_PartList) {
        // A kinematic body does not respond to forces, so this comes before the push and the spin.
        body->SetKinematic(false);
        body->UseGravity = true;
        // Scaling by mass makes heavy and light parts fly alike: a mass of 2 gets twice the force
        // of a mass of 1.
        body->AddExplosionForce(m_ExplosionForce * body->Mass, epicenter, m_ExplosionRaduis);
        // Drawn in separate statements because C++ leaves the evaluation order of arguments open;
        // this keeps the order of the draws fixed.
        const float r1 = Engine::Random::Range(0.0f, 1.0f);
        const float r2 = Engine::Random::Range(0.0f, 1.0f);
        const float r3 = Engine::Random::Range(0.0f, 1.0f);
        body->AddTorque(glm::vec3(r1, r2, r3) * body->Mass, Engine::Physics::ForceMode::Impulse);
    }
    if (_blastParticles) {
        _blastParticles->SetPosition(epicenter);
        _blastParticles->Restart();
    }
    _hideTimer = Death().ExplosionTime;
    // Keeps the object from being registered twice when a blast starts while the timer is still
    // running.
    if (!_updating) {
        _updating = true;
        Core::UpdateSystemExt::StartUpdate(this);
    }
}

void HarvesterExplosion::OnSystemUpdate(float deltaTime) {
    _hideTimer -= deltaTime;
    // Hide unregisters the updates first, so the expired timer triggers it once per blast.
    if (_hideTimer <= 0.0f) Hide(true);
}

void HarvesterExplosion::StopFrameUpdate() {
    if (!_updating) return;
    _updating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void HarvesterExplosion::Hide(bool bAnimate) {
    StopFrameUpdate();
    // Ends a shrink still under way, so its completion callback cannot hide a model that is in use
    // again.
    _scaleDownSeq.Kill();
    if (bAnimate && !_parts.empty()) {
        auto& manager = Engine::Tweening::TweenManager::Of(GetScene().Loop());
        _scaleDownSeq = manager.Sequence();
        const float duration = Death().WreckageHideTime;
        for (const PartState& part : _parts)
            _scaleDownSeq.Join(Engine::Tweening::Scale(*part.m_Owner, glm::vec3(0.001f), duration));
        // The second pass takes the direct branch and deactivates the root. The parts stay tiny
        // until Restore.
        _scaleDownSeq.OnComplete([this] { Hide(false); });
        return;
    }
    if (m_Root) m_Root->Object().SetActive(false);
}

void HarvesterExplosion::Restore() {
    _exploding = false;
    for (Engine::Physics::DebrisBody* body : m_PartList) {
        body->SetKinematic(true);
        body->UseGravity = false;
    }
    for (const PartState& part : _parts)
        part.Restore();
}

void HarvesterExplosion::SetParticleWheels(bool state) {
    for (Engine::SceneObject* wheel : _wheelsParticles)
        wheel->SetActive(state);
}

void HarvesterExplosion::SetParticleGradient(const Progress::ParticleGradientPreset& preset) {
    for (Engine::Particles::ParticleSystem* ps : _applyColorsToParticles) {
        auto& settings = ps->MutableSettings();
        settings.ColorMode = Engine::Particles::StartColorMode::RandomFromGradient;
        settings.StartGradient = preset.Gradient();
    }
}

void HarvesterExplosion::OnDisable() {
    StopFrameUpdate();
}

void HarvesterExplosion::OnDestroy() {
    // The completion callback captures this object, so it must not outlive it.
    _scaleDownSeq.Kill();
}

} // namespace Harvesters
