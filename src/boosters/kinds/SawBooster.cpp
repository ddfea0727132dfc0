/*
 * Puts a saw in place of a harvester's reel. SetupHarvester stops the reel, grows the saw in,
 * opens the collection circle and hangs the blades; PerformTruckChecks then searches that circle
 * for rivals, killing a machine or cutting a trail. Remove brings the reel back for a living
 * harvester and, unless forced, leaves Decommission to the end of the show tween. _removing marks
 * that last stretch, in which the saw no longer cuts.
 */
#include "boosters/kinds/SawBooster.h"

#include "boosters/BoosterEffect.h"
#include "core/UpdateSystemExt.h"
#include "detection/HarvestCollector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/TruckTrail.h"
#include "util/ABTweener.h"

#include <span>

namespace Boosters {

void SawBooster::Awake() {
    BoosterLogicBase::Awake();
    // Reaching A counts as the end of a removal only with _removing set and the step not forced,
    // since SetupHarvester passes through A too when it starts the saw.
    if (_showTweener)
        _ltt.Add(_showTweener->OnAReached().Subscribe([this](bool forced) {
            if (_removing && !forced) Decommission();
        }));
}

void SawBooster::OnDestroy() {
    _ltt.Dispose();
    BoosterLogicBase::OnDestroy();
}

void SawBooster::SetupHarvester(Harvesters::HarvesterMachine& harvester, const std::string& visualsPrefab) {
    _harvester = &harvester;
    _reel = harvester.Reel();
    _removing = false;
    harvester.StopReel(true);
    if (_showTweener) {
        _showTweener->ForceA();
        _showTweener->DoB();
    }
    if (_collector) {
        _collector->SetActive(true);
        _collector->SetHarvesterReference(harvester.Entity());
    }
    // Blades left from an earlier setup go back before the pointer is overwritten, or they could
    // no longer be returned.
    ReturnVisuals(true);
    if (!visualsPrefab.empty() && _bladesFollowPoint) {
        _visuals = &GetScene().Pooler().Pool<BoosterEffect>(visualsPrefab);
        _visuals->AttachTo(_bladesFollowPoint);
        _visuals->Play();
    }
    if (!_updating) {
        _updating = true;
        Core::UpdateSystemExt::StartUpdate(this);
    }
}

// Returns after the first hit that counts, so one call makes at most one kill or one cut. Which
// rival that is depends on the order in which the query lists the colliders.
void SawBooster::PerformTruckChecks() {
    if (_harvester == nullptr || _harvester->IsDead() || _collector == nullptr || _removing) return;
    const auto& physics = Engine::Physics::PhysicsWorld::Of(GetScene().Loop());
    // The span caps the hits at the size of _buffer, and only the first n entries belong to this
    // query.
    const std::size_t n = physics.OverlapCircle(_collector->Position(), _collector->GatheringRadius(),
                                                std::span<Engine::Physics::Collider*>(_buffer), _mask);
    for (std::size_t i = 0; i < n; ++i) {
        Engine::SceneObject& hit = _buffer[i]->Object();
        if (auto* other = hit.GetComponent<Harvesters::HarvesterMachine>()) {
            // Moves on to the next hit instead of returning, so the saw's own harvester in the
            // circle does not shield a rival.
            if (other == _harvester || other->IsInvulnerable() || other->IsDead()) continue;
            other->KillByEnemy();
            _harvester->SetTotalKills(_harvester->TotalKills() + 1);
            return;
        }
        if (auto* truck = hit.GetComponent<Harvesters::TruckTrail>()) {
            Harvesters::HarvesterMachine* owner = truck->Harvester();
            // A truck without an owner or with index -1 is passed over, so the cut below has a
            // rival machine and another index to work with.
            if (owner == nullptr || owner == _harvester || truck->TrailIndex() == -1 ||
                owner->IsInvulnerable())
                continue;
            // Cuts the owner's trail from the truck that was hit; unlike the kill above, this
            // leaves the kill count alone.
            owner->CutTrailFromIndex(truck->TrailIndex());
            return;
        }
    }
}

void SawBooster::Pause() {
    if (_visuals) _visuals->SetPaused(true);
}

void SawBooster::UnPause() {
    if (_visuals) _visuals->SetPaused(false);
    // A revive restarts the reel: the saw keeps its place.
    if (_harvester && !_harvester->IsDead() && !_removing) _harvester->StopReel(true);
}

void SawBooster::Remove(bool forced) {
    StopUpdates();
    if (_collector) _collector->SetActive(false);
    Harvesters::HarvesterMachine* harvester = _harvester;
    // A dead harvester's reel is left as it is.
    if (harvester && _reel && !harvester->IsDead()) {
        if (harvester->IsRunningFlag()) {
            _reel->PerformShowAnimation();
            _reel->SetHarvesterReference(harvester->Entity());
        } else {
            // Stopped (the match ended): the reel is shown again, still.
            _reel->Toggle(true);
        }
        // Forced removals do not wait for the reel's show animation either.
        if (forced) _reel->ForceShowAnimation();
    }
    // There is no tween to wait for on this path, so the saw is put in state A and decommissioned
    // within the call.
    if (forced || _showTweener == nullptr || !Object().ActiveInHierarchy()) {
        if (_showTweener) _showTweener->ForceA();
        Decommission();
        return;
    }
    // Has to be set before DoA, because the subscription made in Awake ignores A without it; that
    // subscription then decommissions the saw.
    _removing = true;
    // The blades leave on their own schedule, and the cleared pointer keeps Decommission from
    // returning them a second time.
    if (_visuals) _visuals->DelayedDecommission();
    _visuals = nullptr;
    _showTweener->DoA();
}

void SawBooster::ReturnVisuals(bool atOnce) {
    if (_visuals == nullptr) return;
    if (atOnce)
        _visuals->Decommission();
    else
        _visuals->DelayedDecommission();
    _visuals = nullptr;
}

void SawBooster::Decommission() {
    // Both Remove and the end of the tween lead here; once the saw is decommissioned, a further
    // call does nothing.
    if (!IsCommissioned) return;
    StopUpdates();
    ReturnVisuals(true);
    if (_collector) _collector->SetActive(false);
    _removing = false;
    _harvester = nullptr;
    _reel = nullptr;
    BoosterLogicBase::Decommission();
}

void SawBooster::StopUpdates() {
    // Lets Remove, Decommission and OnDisable all call this in any order, with a single StopUpdate
    // for each StartUpdate.
    if (!_updating) return;
    _updating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void SawBooster::OnDisable() {
    StopUpdates();
}

} // namespace Boosters
