/*
 * Runs one truck from leaving the pool to going back: Commission parks it far away until its owner
 * places it, a body model is attached and loaded with a crop kind, and Decommission, at once or
 * after a shrink, gives everything back. The model, the crop kind and the property block are
 * remembered here, so a model swapped in by AnimateToModel takes over tint and cargo.
 */
#include "harvesters/TruckTrail.h"
#include "harvesters/ConfigureCheck.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/SheafDrop.h"
#include "harvesters/TruckTrailModel.h"
#include "progress/PlantData.h"
#include "util/ABTweener.h"

#include <glm/geometric.hpp>

namespace Harvesters {

std::string TruckTrail::Settings::Problem() const {
    if (!TruckCollider) return "TruckCollider is missing";
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with negative values; the length check below works the same way.
    if (!(ScaleDuration >= 0.0f))
        return "ScaleDuration is " + std::to_string(ScaleDuration) + ", it must be at least 0";
    if (!(TruckLength > 0.0f))
        return "TruckLength is " + std::to_string(TruckLength) + ", it must be above 0";
    return {};
}

// The check runs before anything is stored. The two transparent materials are copied into the
// base's fields, which SetAlpha reads.
void TruckTrail::Configure(const Settings& settings) {
    ConfigureCheck::BeforeConfigure(_configured, "TruckTrail", Object(), settings.Problem());
    _configured = true;
    _settings = settings;
    _transparentColorMat = settings.TransparentColorMat;
    _transparentMat = settings.TransparentMat;
}

void TruckTrail::OnCreated() {
    ConfigureCheck::OnWake(_configured, "TruckTrail", Object());
    // The body model, and during a model swap the old one shrinking away beside it.
    AnimTransform().ReserveChildren(2);
    if (_settings.DelayedDecommissionTweener)
        _shrunk = _settings.DelayedDecommissionTweener->OnAReached().Subscribe([this](bool forced) {
            // Only a shrink that ran to its end removes the truck; a forced jump to the small end
            // is ignored.
            if (!forced && IsCommissioned) Decommission();
        });
}

void TruckTrail::OnDisable() {
    // A disabled truck only senses, so a body touching it is never pushed.
    _settings.TruckCollider->SetTrigger(true);
}

void TruckTrail::OnDestroy() {
    _shrunk.Dispose();
    KillAnimations();
    TruckPart::OnDestroy();
}

Engine::Transform& TruckTrail::AnimTransform() const {
    return _settings.AnimTransform ? *_settings.AnimTransform : GetTransform();
}

glm::quat TruckTrail::Rotation() const {
    return GetTransform().Rotation();
}

glm::vec3 TruckTrail::Forward() const {
    return GetTransform().Forward();
}

// The move comes before the collider is switched on, so a recycled truck cannot be touched where
// it last stood. The collider may be off from DelayedDecommission, and ForceB undoes that shrink.
void TruckTrail::Commission() {
    GetTransform().SetPosition(FarAway);
    _settings.TruckCollider->SetEnabled(true);
    TruckPart::Commission();
    AnimTransform().SetLocalScale(glm::vec3(1.0f));
    if (_settings.DelayedDecommissionTweener) _settings.DelayedDecommissionTweener->ForceB();
}

// The body model goes back first, while this truck still holds it; the base call comes last
// because it deactivates the truck and returns it to the pool. A second call does nothing.
void TruckTrail::Decommission() {
    if (!IsCommissioned) return;
    _trailIndex = -1;
    RemoveTruckModel();
    KillAnimations();
    _harvester = nullptr;
    _currentPlantData = nullptr;
    TruckPart::Decommission();
}

// Attaches and tints the body but loads no cargo; the props come with the next SetHarvestType.
void TruckTrail::SetModel(std::string_view modelTemplate) {
    RemoveTruckModel();
    if (modelTemplate.empty()) return;
    _model = &GetScene().Pooler().Pool<TruckTrailModel>(modelTemplate);
    _model->AttachTo(AnimTransform());
    if (_block) _model->SetMatBlock(*_block);
}

void TruckTrail::RemoveTruckModel() {
    // The model may already have gone back to the pool by itself, so it is returned only while
    // still in use.
    if (_model && _model->IsCommissioned) _model->Decommission();
    _model = nullptr;
}

void TruckTrail::AnimateToModel(std::string_view modelTemplate, std::string_view effectTemplate) {
    if (_model) _model->ScaleToA(); // it decommissions itself once shrunk
    _model = nullptr;
    if (modelTemplate.empty()) return;
    Engine::ObjectPooler& pooler = GetScene().Pooler();
    _model = &pooler.Pool<TruckTrailModel>(modelTemplate);
    _model->AttachTo(AnimTransform());
    if (_block) _model->SetMatBlock(*_block);
    _model->ScaleToB();
    if (_currentPlantData)
        _model->SetupProp(_currentPlantData->CartProp(), _currentPlantData->TruckPropOffset());
    // Applied again because the props have only just been added and the earlier call could not
    // reach them.
    if (_block) _model->SetMatBlock(*_block);
    if (!effectTemplate.empty()) {
        Engine::SceneObject& effect = GetScene().Instantiate(effectTemplate, &_model->Object());
        effect.GetTransform().ResetLocal();
    }
}

void TruckTrail::SetPos(const glm::vec3& point) {
    GetTransform().SetPosition(point);
}

void TruckTrail::SetForward(const glm::vec3& direction) {
    // Trucks stay upright: the anchor's height above the ground does not pitch them.
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    // Straight up or down, such as (0, 5, 0), flattens to zero and has no heading to turn to.
    if (glm::dot(flat, flat) <= 0.0f) return;
    GetTransform().SetForward(flat);
}

// The kind is kept even without a model, for AnimateToModel to load later. The old props must go
// first, since SetupProp only adds and would stack a second set on the same points.
void TruckTrail::SetHarvestType(const Progress::PlantData* data) {
    if (!data) return;
    _currentPlantData = data;
    if (!_model) return;
    _model->RemoveProp();
    _model->SetupProp(data->CartProp(), data->TruckPropOffset());
    if (_block) _model->SetMatBlock(*_block);
}

// Keeps the pointer, not a copy, so the block must outlive its use here. Null stops later models
// from being tinted but leaves the current one as it is.
void TruckTrail::SetMatBlock(const Engine::MaterialPropertyBlock* block) {
    _block = block;
    if (_model && block) _model->SetMatBlock(*block);
}

void TruckTrail::Explode(std::int64_t dropValue) {
    DropHarvest(dropValue);
}

// The sheaf appears where the cargo sat: a truck at (10, 0, 5) with a prop offset of (0, 1, 0)
// drops it at (10, 1, 5). A truck with no crop kind drops nothing.
void TruckTrail::DropHarvest(std::int64_t dropValue) {
    if (!_currentPlantData) return;
    SheafDrop::Drop(*_currentPlantData, GetTransform().Position() + _currentPlantData->TruckPropOffset(),
                    Rotation(), dropValue);
}

// Stops the scale where it happens to be, so whoever calls this must set the starting scale of
// what follows.
void TruckTrail::KillAnimations() {
    _anim.Kill();
    Engine::Tweening::KillTweens(AnimTransform());
}

void TruckTrail::DoScaleAnim() {
    KillAnimations();
    Engine::Transform& t = AnimTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    _anim = Engine::Tweening::Scale(t, glm::vec3(1.0f), _settings.ScaleDuration);
    _anim.SetEase(_settings.ScaleCurve);
}

void TruckTrail::DoPunchAnimation(float delay) {
    KillAnimations();
    Engine::Transform& t = AnimTransform();
    // A grow killed at, say, 0.4 would otherwise leave the punch starting from a truck of less
    // than half size.
    t.SetLocalScale(glm::vec3(1.0f));
    _anim = Engine::Tweening::PunchScale(t, glm::vec3(1.0f) * _settings.AnimData.ToScale,
                                         _settings.AnimData.Duration, 1, _settings.AnimData.Elasticity);
    _anim.SetDelay(delay);
}

void TruckTrail::SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha) {
    _block = &block;
    if (!_model) return;
    _model->SetMatBlock(block);
    if (alpha >= 1.0f)
        _model->RestoreRenderers();
    else
        _model->SetRenderersToTransparent(_transparentColorMat, _transparentMat);
}

// The collider goes off at once, so the shrinking truck can no longer be hit. Harvester, trail
// index and model stay set until the shrink ends and Decommission clears them.
void TruckTrail::DelayedDecommission() {
    KillAnimations();
    _settings.TruckCollider->SetEnabled(false);
    if (_settings.DelayedDecommissionTweener)
        _settings.DelayedDecommissionTweener->DoA();
    else
        Decommission();
}

} // namespace Harvesters
