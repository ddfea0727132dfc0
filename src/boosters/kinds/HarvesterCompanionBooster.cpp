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
    if (_removalTweener)
        _ltt.Add(_removalTweener->OnAReached().Subscribe([this](bool forced) {
            if (_removing && !forced) Decommission();
        }));
}

void HarvesterCompanionBooster::OnDestroy() {
    _ltt.Dispose();
    BoosterLogicBase::OnDestroy();
}

Engine::Transform& HarvesterCompanionBooster::FXTargetTrm() {
    BoosterEffect* model = _skinModel.Get();
    return model ? model->GetTransform() : GetTransform();
}

void HarvesterCompanionBooster::AttachModel(BoosterEffect& model, const glm::vec3& offset) {
    _skinModel = EffectLease(model);
    Engine::Transform* holder = _modelTarget ? _modelTarget : &GetTransform();
    model.AttachTo(holder, offset);
    model.Play();
    // The collection circle hangs where the model does, but under the companion's own target: the
    // model is a pooled object of its own, which the match cleanup gives back and destroys while the
    // companion may still be out, and a child would go with it.
    if (_detectorTrm) {
        _detectorTrm->SetParent(holder, false);
        _detectorTrm->SetLocalPosition(offset);
        _detectorTrm->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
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
    if (!_rotating || _modelTarget == nullptr) return;
    _angle = std::fmod(_angle + _rotationSpeed * deltaTime, TwoPi);
    _modelTarget->SetLocalYaw(_angle * DegreesPerRadian);
}

void HarvesterCompanionBooster::Remove(bool forced) {
    if (_collector) _collector->SetActive(false);
    if (forced || _removalTweener == nullptr || !Object().ActiveInHierarchy()) {
        Decommission();
        return;
    }
    _removing = true;
    _removalTweener->DoA();
}

void HarvesterCompanionBooster::Decommission() {
    if (!IsCommissioned) return;
    StopUpdates();
    DropEffects();
    if (_collector) _collector->SetActive(false);
    if (_detectorTrm) {
        _detectorTrm->SetParent(&GetTransform(), false);
        _detectorTrm->SetLocalPosition(glm::vec3(0.0f));
    }
    if (BoosterEffect* model = _skinModel.Get()) model->Decommission();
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
