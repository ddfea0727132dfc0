/*
 * Keeps the list of boosters attached to one harvester in step with its stat modifiers and with
 * the events of the match. Equip creates the component and ties it to the harvester's entity, and
 * Awake subscribes to the signals that pause, resume or clear the list. Every update then removes
 * what has expired. Single removals go through RemoveBooster, which recomputes the stats, while
 * RemoveAllBoosters clears everything in one go. Both bulk operations share _buffer as scratch
 * space, so they must not run inside one another.
 */
#include "boosters/BoosterReactions.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterLogicBase.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/StatModifiers.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "harvesters/components/IsAlive.h"
#include "world/EntityContainer.h"

#include <algorithm>

namespace Boosters {

namespace {
// Kinds a harvester can carry at once, and activations of one match, before the lists grow.
constexpr std::size_t KindsReserved = 16;
constexpr std::size_t ActivationsReserved = 64;
} // namespace

BoosterReactions& BoosterReactions::Equip(Engine::SceneObject& harvester) {
    // A second call returns the existing component, so the container gets no second supplier.
    if (auto* existing = harvester.GetComponent<BoosterReactions>()) return *existing;
    auto* container = harvester.GetComponent<EntitiesExt::EntityContainer>();
    auto& reactions = harvester.AddComponent<BoosterReactions>();
    reactions._harvester = harvester.GetComponent<Harvesters::HarvesterMachine>();
    reactions._statMods = harvester.GetComponent<Harvesters::StatModifiers>();
    reactions._entityContainer = container;
    if (container != nullptr) {
        // Two cases are covered: an entity set up later reaches SetupEntity through the supplier
        // list, and one that is already initialized is handled by the direct Add below.
        container->AddSupplier(&reactions);
        // The harvester's entity may exist already (built active): attach to it now.
        if (container->IsInitialized()) container->Add<BoosterReactions>(&reactions);
    }
    return reactions;
}

void BoosterReactions::Awake() {
    // Fills only what is still null, so references assigned by Equip or by hand are kept.
    if (!_harvester) _harvester = Object().GetComponent<Harvesters::HarvesterMachine>();
    if (!_statMods) _statMods = Object().GetComponent<Harvesters::StatModifiers>();
    if (!_entityContainer) _entityContainer = Object().GetComponent<EntitiesExt::EntityContainer>();
    _buffer.reserve(KindsReserved);
    _attachedBoosters.reserve(KindsReserved);
    _activations.reserve(ActivationsReserved);
    if (_statMods) _statMods->Reserve(KindsReserved);
    // Boosters hang under the harvester while they last.
    GetTransform().ReserveChildren(GetTransform().ChildCount() + KindsReserved);
    using Core::Hub;
    // Without a harvester machine there is no explosion to follow; the match-wide signals below
    // are subscribed to regardless.
    if (_harvester)
        _ltt.Add(_harvester->Exploded().Subscribe(
            [this](bool canBeRevived) { PauseOrRemoveBoosters(canBeRevived); }));
    // Resumes boosters whichever event paused them, a revivable explosion or the stop of all
    // machines.
    _ltt.Add(Hub::GameplayEntered.Subscribe([this](Core::GameState) { UnPauseAllBoosters(); }));
    _ltt.Add(Hub::StopAllMachines.Subscribe([this] { PauseAllBoosters(); }));
    // Ends the boosters but leaves the activations, which have to outlast the match for its
    // result. They go only with ResetGameplayData below.
    _ltt.Add(Hub::GameOver.Subscribe([this](const Core::GameOverData&) { RemoveAllBoosters(); }));
    _ltt.Add(Hub::ResetGameplayData.Subscribe([this] { ClearActivations(); }));
}

// Expiry is checked only while the component is enabled. The subscriptions are independent of this
// and last until OnDestroy.
void BoosterReactions::OnEnable() {
    Core::UpdateSystemExt::StartUpdate(this);
}

void BoosterReactions::OnDisable() {
    Core::UpdateSystemExt::StopUpdate(this);
}

void BoosterReactions::OnDestroy() {
    // The subscribed lambdas capture this, so they must be released before the object goes away.
    _ltt.Dispose();
}

void BoosterReactions::SetupEntity(ECS::Entity, ECS::EntityCommandBuffer&) {
    if (_entityContainer) _entityContainer->Add<BoosterReactions>(this);
}

// A missing harvester counts as dead, whereas IsPlayer answers false for it.
bool BoosterReactions::IsDead() const {
    return _harvester == nullptr || _harvester->IsDead();
}

bool BoosterReactions::IsPlayer() const {
    return _harvester != nullptr && _harvester->IsPlayer();
}

// Kinds are compared by address, not by content, so callers must pass the same definition object
// that the booster itself refers to.
BoosterLogicBase* BoosterReactions::AttachedBooster(const BoosterBaseData& kind) const {
    for (const auto& [k, booster] : _attachedBoosters)
        if (k == &kind) return booster;
    return nullptr;
}

void BoosterReactions::AddBooster(BoosterLogicBase& booster) {
    const BoosterBaseData* kind = &booster.Data();
    // The activation paths remove or refresh an attached booster of the kind first.
    if (BoosterLogicBase* existing = AttachedBooster(*kind)) RemoveBooster(*existing);
    _attachedBoosters.emplace_back(kind, &booster);
    if (_statMods) _statMods->ApplyBooster(booster);
    // A booster that arrives during a pause missed the PauseAllBoosters call, so it is paused
    // here.
    if (_paused) booster.Pause();
}

void BoosterReactions::RemoveBooster(BoosterLogicBase& booster) {
    const auto it = std::find_if(_attachedBoosters.begin(), _attachedBoosters.end(),
                                 [&](const auto& entry) { return entry.second == &booster; });
    // A booster that is not attached, or was already removed, is ignored, so its stats are not
    // undone twice.
    if (it == _attachedBoosters.end()) return;
    BoosterBaseData& kind = booster.Data();
    if (_entityContainer) kind.OnBoosterRemoved(*_entityContainer);
    // The booster is still passed to the stat modifiers below, so Remove must not destroy it on
    // the spot. Neither this call nor the kind's clean-up may change _attachedBoosters, because
    // the iterator found above is used for the erase.
    booster.Remove(false);
    _attachedBoosters.erase(it);
    // Reset before the removal, so the removed kind undoes its change as well.
    if (_statMods) {
        _statMods->SoftResetStats();
        _statMods->RemoveBooster(booster);
        _statMods->RecomputeValues();
    }
}

void BoosterReactions::RemoveAllBoostersOf(const BoosterBaseData& kind) {
    if (BoosterLogicBase* booster = AttachedBooster(kind)) RemoveBooster(*booster);
}

void BoosterReactions::RemoveAllBoosters() {
    _buffer.clear();
    for (const auto& entry : _attachedBoosters)
        _buffer.push_back(entry.second);
    // Emptied before any Remove call, so code that calls back from there already finds nothing
    // attached. The kind's OnBoosterRemoved is not called on this path.
    _attachedBoosters.clear();
    for (BoosterLogicBase* booster : _buffer)
        booster->Remove(true);
    _buffer.clear();
    // One reset covers all of them, instead of a recomputation per booster.
    if (_statMods) _statMods->ClearAllBoosters();
    // Otherwise boosters added after a final death or the end of a match would start paused.
    _paused = false;
}

void BoosterReactions::RefreshBooster(const BoosterBaseData& kind, bool applyAdsBonus) {
    if (BoosterLogicBase* booster = AttachedBooster(kind)) booster->Refresh(applyAdsBonus);
}

void BoosterReactions::PauseAllBoosters() {
    // Remembered even when the list is empty, because AddBooster consults it.
    _paused = true;
    for (const auto& entry : _attachedBoosters)
        entry.second->Pause();
}

void BoosterReactions::UnPauseAllBoosters() {
    _paused = false;
    for (const auto& entry : _attachedBoosters)
        entry.second->UnPause();
}

void BoosterReactions::PauseOrRemoveBoosters(bool canBeRevived) {
    if (canBeRevived)
        PauseAllBoosters();
    else
        RemoveAllBoosters();
}

void BoosterReactions::CleanupExpiredBoosters() {
    // Works in two passes because RemoveBooster erases from the list being walked. With A, B and C
    // attached and A and C expired, the buffer takes A and C, and B stays attached.
    _buffer.clear();
    for (const auto& entry : _attachedBoosters)
        if (entry.second->IsExpired()) _buffer.push_back(entry.second);
    for (BoosterLogicBase* booster : _buffer)
        RemoveBooster(*booster);
    _buffer.clear();
}

void BoosterReactions::RecordActivation(const BoosterId& id, double gameTime) {
    _activations.push_back(Activation{id, gameTime});
}

void BoosterReactions::OnSystemUpdate(float) {
    // Tried again each update until the entity is ready, then skipped for good.
    if (!_layoutWarmed) WarmInvulnerableLayout();
    CleanupExpiredBoosters();
}

void BoosterReactions::WarmInvulnerableLayout() {
    // The harvester's entity with Invulnerable_Tag is a layout of its own: made now, once the
    // entity carries its match components, a shield taken later in play allocates nothing. The
    // tag comes and goes within this call, so nothing ever sees it.
    if (_entityContainer == nullptr || !_entityContainer->IsInitialized()) return;
    ECS::EntityManager& em = *_entityContainer->EntityManager();
    const ECS::Entity e = _entityContainer->Entity;
    // IsAlive serves as the sign that the match components are in place. Warming earlier would
    // create a layout that the entity later leaves.
    if (!em.Exists(e) || !em.HasComponent<Harvesters::IsAlive>(e)) return;
    _layoutWarmed = true;
    // If the tag is already present the layout exists, and going on would strip the harvester of a
    // real invulnerability.
    if (em.HasComponent<Harvesters::Invulnerable_Tag>(e)) return;
    // Done directly on the entity manager: recorded in a command buffer, the tag could be visible
    // to systems before its removal.
    em.AddComponent<Harvesters::Invulnerable_Tag>(e);
    em.RemoveComponent<Harvesters::Invulnerable_Tag>(e);
}

} // namespace Boosters
