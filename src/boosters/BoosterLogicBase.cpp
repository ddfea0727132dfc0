/*
 * Keeps the countdown, effects and sounds of one active booster in step. Init and Refresh ask the
 * booster's data for the duration and write it to the booster's own entity, from which IsExpired
 * and DurationLeft read it back. Attached effects and sounds are only referenced here;
 * Decommission ends them, clears the per-use state and returns the object to its pool.
 */
#include "boosters/BoosterLogicBase.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterEffect.h"
#include "boosters/IDurationBoundSound.h"
#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/EntityContainer.h"

#include <glm/gtc/quaternion.hpp>

namespace Boosters {

using Components::DurationData;
using Components::Expired_Tag;

namespace {

// Without a running loop the frame is 0, which still differs from the all-ones value that means
// "not refreshed".
std::uint64_t CurrentFrame() {
    const Engine::AppLoop* loop = Engine::AppLoop::Current();
    return loop ? loop->Time().FrameCount : 0;
}

} // namespace

Harvesters::IStatBoosterKind& BoosterLogicBase::StatKind() const {
    return *_boosterData;
}

const BoosterId& BoosterLogicBase::Id() const {
    return _boosterData->Id();
}

bool BoosterLogicBase::IsExpired() const {
    // A refresh in this frame outranks a tag that its next playback removes.
    if (_refreshedOnFrame == CurrentFrame()) return false;
    return _entityContainer != nullptr && _entityContainer->HasComponent<Expired_Tag>();
}

float BoosterLogicBase::DurationLeft() const {
    if (_entityContainer == nullptr || !_entityContainer->HasComponent<DurationData>()) return 0.0f;
    return _entityContainer->Get<DurationData>().Value;
}

void BoosterLogicBase::SetCountdown(float seconds) {
    // Without an initialised entity the new countdown is dropped, not kept for later.
    if (_entityContainer == nullptr || !_entityContainer->IsInitialized()) return;
    _entityContainer->Set(DurationData{seconds});
}

void BoosterLogicBase::Init(bool applyAdsBonus) {
    _adsBased = applyAdsBonus;
    const float d = _boosterData->GetDuration(applyAdsBonus);
    if (d > 0.0f) SetCountdown(d);
}

void BoosterLogicBase::Refresh(bool applyAdsBonus) {
    const float d = _boosterData->GetDuration(applyAdsBonus);
    // A duration of zero or less leaves the countdown and any expired tag untouched, while the
    // sounds below still receive it.
    if (d > 0.0f) {
        SetCountdown(d);
        if (_entityContainer != nullptr && _entityContainer->HasComponent<Expired_Tag>()) {
            _entityContainer->Remove<Expired_Tag>();
            // Stamped only when a tag was really there, so that IsExpired answers false for the
            // rest of this frame.
            _refreshedOnFrame = CurrentFrame();
        }
    }
    for (IDurationBoundSound* sound : AudioObjects)
        if (sound) sound->SetPlayDuration(d);
}

void BoosterLogicBase::Commission() {
    Object().SetActive(true);
}

void BoosterLogicBase::Decommission() {
    if (!IsCommissioned) return;
    for (IDurationBoundSound* sound : AudioObjects)
        if (sound) sound->DetachAndDecommissionDelayed();
    AudioObjects.clear();
    EndEffects();
    // Reset to a value no frame reaches, so the next use from the pool does not inherit this
    // refresh.
    _refreshedOnFrame = ~std::uint64_t{0};
    GetTransform().SetParent(nullptr, false);
    Object().SetActive(false);
    ReturnToPool();
}

void BoosterLogicBase::AttachTo(Engine::Transform& parent) {
    Engine::Transform& t = GetTransform();
    t.SetParent(&parent, false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

void BoosterLogicBase::AttachVFX(BoosterEffect& effect) {
    // The target is virtual, so a derived booster can place its effects on another transform than
    // its own.
    effect.AttachTo(&FXTargetTrm());
    effect.Play();
    VFXObjects.emplace_back(effect);
}

void BoosterLogicBase::AttachSFX(IDurationBoundSound& sound, float duration) {
    sound.SetPlayDuration(duration);
    AudioObjects.push_back(&sound);
}

void BoosterLogicBase::EndEffects() {
    for (const EffectLease& lease : VFXObjects)
        if (BoosterEffect* effect = lease.Get()) {
            // Detached first, keeping its place in the world: left under the booster it would go
            // inactive with it in Decommission and could not be seen shrinking.
            effect->AttachTo(nullptr);
            effect->DelayedDecommission();
        }
    VFXObjects.clear();
}

void BoosterLogicBase::DropEffects() {
    // A lease that yields no effect is passed over, here as in EndEffects.
    for (const EffectLease& lease : VFXObjects)
        if (BoosterEffect* effect = lease.Get()) effect->Decommission();
    VFXObjects.clear();
}

void BoosterLogicBase::Awake() {
    // Sized once, so attaching effects and sounds during play allocates nothing.
    VFXObjects.reserve(4);
    AudioObjects.reserve(2);
}

void BoosterLogicBase::OnDestroy() {
    RemoveFromPool();
}

} // namespace Boosters
