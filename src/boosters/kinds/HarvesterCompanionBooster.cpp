/*
 * Runs a drone from StartCompanion to Decommission. On each update the booster's own transform
 * copies the harvester's position while the model target is spun, so a model hung from it at an
 * offset circles the harvester. An unforced removal first plays the tween towards A, whose end
 * calls Decommission; a forced one, or one without a tweener or an active object, goes there
 * directly. The _updating flag pairs each StartUpdate with one StopUpdate.
 */
#include "boosters/kinds/HarvesterCompanionBooster.h"

#include "boosters/BoosterEffect.h"
#include "core/UpdateSystemExt.h"
#include "detection/HarvestCollector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "util/ABTweener.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Boosters {

namespace {
constexpr float TwoPi = 6.28318531f;
constexpr float DegreesPerRadian = 57.2957795f;
} // namespace

void HarvesterCompanionBooster::Awake() {
    BoosterLogicBase::Awake();
    // Reaching A ends the companion only while an unforced removal is under way, because
    // StartCompanion also puts the tweener in A before growing the drone in.
    if (_removalTweener)
        _ltt.Add(_removalTweener->OnAReached().Subscribe([this](bool forced) {
            if (_removing && !forced) Decommission();
        }));
}

void HarvesterCompanionBooster::OnDestroy() {
    // The circle goes with the companion, not with a model that outlives it.
    if (BoosterEffect* model = _skinModel.Get()) model->ReturnGuest();
    _ltt.Dispose();
    BoosterLogicBase::OnDestroy();
}

Engine::Transform& HarvesterCompanionBooster::FXTargetTrm() {
    BoosterEffect* model = _skinModel.Get();
    return model ? model->GetTransform() : GetTransform();
}

void HarvesterCompanionBooster::AttachModel(BoosterEffect& model, const glm::vec3& offset) {
    _skinModel = EffectLease(model);
    model.AttachTo(_modelTarget ? _modelTarget : &GetTransform(), offset);
    model.Play();
    // The collection circle travels with the model, and comes home when the model leaves first.
    if (_detectorTrm) model.Carry(*_detectorTrm, GetTransform());
}

void HarvesterCompanionBooster::StartCompanion(Harvesters::HarvesterMachine& harvester, float rotationSpeed,
                                               float gatheringRadius) {
    _harvester = &harvester;
    _rotationSpeed = rotationSpeed;
    _angle = 0.0f;
    _rotating = true;
    _removing = false;
    GetTransform().SetParent(nullptr, false);
    GetTransform().SetPosition(harvester.Position());
    if (_collector) {
        _collector->SetGatheringRadius(gatheringRadius);
        _collector->SetActive(true);
        _collector->SetHarvesterReference(harvester.Entity());
    }
    if (_removalTweener) {
        // Starts a reused companion from A, not from wherever its last use left the tween.
        // _removing has to be cleared by now, so that this A is not taken for the end of a
        // removal.
        _removalTweener->ForceA();
        _removalTweener->DoB();
    }
    if (!_updating) {
        _updating = true;
        Core::UpdateSystemExt::StartUpdate(this);
    }
}

void HarvesterCompanionBooster::OnSystemUpdate(float deltaTime) {
    if (_harvester == nullptr) return;
    GetTransform().SetPosition(_harvester->Position());
    // While paused the companion still follows the harvester; only the spin stops.
    if (!_rotating || _modelTarget == nullptr) return;
    // Wrapped to one turn, so the angle keeps its precision over a long run: at 2 radians per
    // second, half a second adds 1, and 6 + 1 = 7 becomes about 0.717.
    _angle = std::fmod(_angle + _rotationSpeed * deltaTime, TwoPi);
    _modelTarget->SetLocalYaw(_angle * DegreesPerRadian);
}

void HarvesterCompanionBooster::Remove(bool forced) {
    // Collecting stops at once, even if the drone is still to shrink away.
    if (_collector) _collector->SetActive(false);
    if (forced || _removalTweener == nullptr || !Object().ActiveInHierarchy()) {
        Decommission();
        return;
    }
    _removing = true;
    _removalTweener->DoA();
}

void HarvesterCompanionBooster::Decommission() {
    // A second call returns here, so the model is not handed back twice.
    if (!IsCommissioned) return;
    StopUpdates();
    DropEffects();
    if (_collector) _collector->SetActive(false);
    if (BoosterEffect* model = _skinModel.Get()) {
        // The collection circle has to leave the model before the model is given up, or it would
        // go along with it.
        model->ReturnGuest();
        model->Decommission();
    }
    _skinModel = {};
    _harvester = nullptr;
    _rotating = false;
    _removing = false;
    BoosterLogicBase::Decommission();
}

void HarvesterCompanionBooster::StopUpdates() {
    if (!_updating) return;
    _updating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void HarvesterCompanionBooster::OnDisable() {
    StopUpdates();
}

} // namespace Boosters
