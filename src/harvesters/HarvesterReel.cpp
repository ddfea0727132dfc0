/*
 * Runs a cutting reel: it places the elements for a level, turns the drum, switches the harvest
 * collector and swaps the renderers' materials. Level changes are animated in the update loop and
 * the spin runs in the late update loop, each with its own flag, so one can stop without the
 * other. Configure has to come before the object wakes, because Awake captures materials from the
 * settings. Exactly one of the default, transparent and locked flags is on at a time, and SetAlpha
 * relies on them to skip needless swaps.
 */
#include "harvesters/HarvesterReel.h"
#include "harvesters/ConfigureCheck.h"

#include "core/UpdateSystemExt.h"
#include "detection/HarvestCollector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "util/ABTweener.h"
#include "util/TweenExt.h"

#include <glm/gtc/quaternion.hpp>

#include <stdexcept>
#include <string>

namespace Harvesters {

// A layout may hold more values than there are elements, since the extra ones are not read, but
// not fewer: ForceScale walks both lists with one index.
std::string HarvesterReel::Settings::Problem() const {
    for (std::size_t i = 0; i < ReelElements.size(); ++i)
        if (!ReelElements[i]) return "ReelElements[" + std::to_string(i) + "] is missing";
    if (DataPerLevel.empty()) return "DataPerLevel is empty";
    for (std::size_t i = 0; i < DataPerLevel.size(); ++i)
        if (DataPerLevel[i].Values.size() < ReelElements.size())
            return "DataPerLevel[" + std::to_string(i) + "] has " +
                   std::to_string(DataPerLevel[i].Values.size()) + " values for " +
                   std::to_string(ReelElements.size()) + " elements";
    // The negated comparison also refuses NaN. OnSystemUpdate divides by this duration.
    if (!(AnimDuration > 0.0f))
        return "AnimDuration is " + std::to_string(AnimDuration) + ", it must be above 0";
    for (std::size_t i = 0; i < Renderers.size(); ++i)
        if (!Renderers[i]) return "Renderers[" + std::to_string(i) + "] is missing";
    return {};
}

void HarvesterReel::Configure(const Settings& settings) {
    ConfigureCheck::BeforeConfigure(_configured, "HarvesterReel", Object(), settings.Problem());
    _configured = true;
    _settings = settings;
}

void HarvesterReel::Awake() {
    ConfigureCheck::OnWake(_configured, "HarvesterReel", Object());
    // A level change records every element's start: room for them up front.
    _startValues.reserve(_settings.ReelElements.size());
    // Stored index for index with Renderers, so SwitchToDefault can give each renderer its own set
    // back.
    for (const Engine::Renderer* r : _settings.Renderers)
        _ownMaterials.push_back(r->SharedMaterials());
    // The object goes inactive only when the shrink has reached A; doing it earlier would cut the
    // hiding animation short.
    if (_settings.HideScaleTweener)
        _shrunk =
            _settings.HideScaleTweener->OnAReached().Subscribe([this](bool) { Object().SetActive(false); });
}

// Switching the object on again resumes neither the spin nor a half-done level change. StartReel
// restarts the spin; the elements stay where the animation left them until the next SetLevel.
void HarvesterReel::OnDisable() {
    Core::UpdateSystemExt::StopUpdate(this);
    Core::UpdateSystemExt::StopLateUpdate(this);
    _spinning = false;
    _scaleAnimating = false;
}

void HarvesterReel::OnDestroy() {
    // The callback holds this reel's pointer, so the subscription must end before the reel does.
    _shrunk.Dispose();
    RemoveFromPool();
}

double HarvesterReel::Now() const {
    return GetScene().Loop().Time().GameTime;
}

void HarvesterReel::StartReel() {
    Object().SetActive(true);
    if (_settings.HarvestCollector) _settings.HarvestCollector->SetActive(true);
    ApplyHarvesterReference();
    _spinning = true;
    Core::UpdateSystemExt::StartLateUpdate(this);
}

// The angle is kept, so the next start turns on from where the drum stood. Without hide, a running
// level animation also carries on.
void HarvesterReel::StopReel(bool hide) {
    _spinning = false;
    Core::UpdateSystemExt::StopLateUpdate(this);
    if (_settings.HarvestCollector) _settings.HarvestCollector->SetActive(false);
    if (hide) Object().SetActive(false);
}

void HarvesterReel::OnSystemLateUpdate(float deltaTime) {
    if (!_spinning) return;
    // Half a turn per second: a frame of 0.02 s adds 3.6 degrees.
    _angle += 180.0f * deltaTime;
    if (_settings.RotationPivot)
        _settings.RotationPivot->SetLocalRotation(
            glm::angleAxis(glm::radians(_angle), glm::vec3(1.0f, 0.0f, 0.0f)));
}

// Layouts are read through here, so a level without one throws instead of reading past the list.
// The message adds 1 to the index: index 4 with four layouts is reported as reel level 5.
const ReelPerLevelData& HarvesterReel::TargetLayout() const {
    if (_currentReelLevel < 0 || _currentReelLevel >= static_cast<int>(_settings.DataPerLevel.size()))
        throw std::out_of_range("HarvesterReel on " + Object().Name() + ": no layout for reel level " +
                                std::to_string(_currentReelLevel + 1) + " (" +
                                std::to_string(_settings.DataPerLevel.size()) + " layouts)");
    const ReelPerLevelData& layout = _settings.DataPerLevel[static_cast<std::size_t>(_currentReelLevel)];
    if (layout.Values.size() < _settings.ReelElements.size())
        throw std::out_of_range("HarvesterReel on " + Object().Name() + ": the layout of reel level " +
                                std::to_string(_currentReelLevel + 1) + " has " +
                                std::to_string(layout.Values.size()) + " values for " +
                                std::to_string(_settings.ReelElements.size()) + " elements");
    return layout;
}

void HarvesterReel::SetLevel(int reelLevel, bool force) {
    // Stored first, because both paths below find their layout through this index.
    _currentReelLevel = reelLevel;
    if (force)
        ForceScale();
    else
        PlayScaleAnim();
}

// Starts from where the elements stand now, so a level change during another one continues from
// the half-way pose and takes a full AnimDuration again.
void HarvesterReel::PlayScaleAnim() {
    TargetLayout(); // a missing layout fails here, not a frame later
    _animStartTime = Now();
    _startValues.clear();
    for (Engine::Transform* e : _settings.ReelElements)
        _startValues.push_back({e->LocalPosition(), e->LocalScale()});
    _scaleAnimating = true;
    Core::UpdateSystemExt::StartUpdate(this);
}

void HarvesterReel::ForceScale() {
    // Fetched before anything moves: if it throws, the elements keep their pose.
    const ReelPerLevelData& layout = TargetLayout();
    for (std::size_t i = 0; i < _settings.ReelElements.size(); ++i) {
        _settings.ReelElements[i]->SetLocalPosition(layout.Values[i].Position);
        _settings.ReelElements[i]->SetLocalScale(layout.Values[i].Scale);
    }
    // Ends a running animation too, which would otherwise move the elements off this layout at the
    // next update.
    _scaleAnimating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void HarvesterReel::OnSystemUpdate(float) {
    if (!_scaleAnimating) return;
    // Progress comes from the clock, not from summed frame times: with AnimDuration 0.5, an update
    // 0.125 s after the start gives 0.25.
    const float t = static_cast<float>((Now() - _animStartTime) / _settings.AnimDuration);
    const ReelPerLevelData& layout = TargetLayout();
    for (std::size_t i = 0; i < _settings.ReelElements.size() && i < _startValues.size(); ++i) {
        using Util::TweenExt;
        using Util::TweenType;
        _settings.ReelElements[i]->SetLocalPosition(TweenExt::DoOperation(
            TweenType::InOutBack, _startValues[i].Position, layout.Values[i].Position, t));
        _settings.ReelElements[i]->SetLocalScale(
            TweenExt::DoOperation(TweenType::InOutBack, _startValues[i].Scale, layout.Values[i].Scale, t));
    }
    // Tested after the placement, so the update that reaches the end still moves the elements
    // before the loop stops.
    if (t >= 1.0f) {
        _scaleAnimating = false;
        Core::UpdateSystemExt::StopUpdate(this);
    }
}

void HarvesterReel::PerformHidingAnimation() {
    // The reel stays active here so that the shrink can be seen; the subscription made in Awake
    // switches it off at A.
    StopReel(false);
    if (_settings.HideScaleTweener)
        _settings.HideScaleTweener->DoA();
    else
        Object().SetActive(false);
}

void HarvesterReel::PerformShowAnimation() {
    // Comes first because hiding left the object inactive.
    StartReel();
    if (_settings.HideScaleTweener) _settings.HideScaleTweener->DoB();
}

// Sets full size only: a hidden reel is neither activated nor set spinning by this.
void HarvesterReel::ForceShowAnimation() {
    if (_settings.HideScaleTweener) _settings.HideScaleTweener->ForceB();
}

void HarvesterReel::Toggle(bool state) {
    Object().SetActive(state);
}

void HarvesterReel::SwitchTo(const Engine::Material* mat) {
    // A null material changes nothing, which is what lets TransparentMat be left out.
    if (!mat) return;
    for (Engine::Renderer* r : _settings.Renderers)
        r->SetAllSharedMaterials(mat);
}

void HarvesterReel::SwitchToDefault() {
    if (_settings.DefaultMat) {
        SwitchTo(_settings.DefaultMat);
        return;
    }
    for (std::size_t i = 0; i < _settings.Renderers.size() && i < _ownMaterials.size(); ++i)
        _settings.Renderers[i]->SetSharedMaterials(_ownMaterials[i]);
}

// The block is handed over on every call, so a gradual fade shows, while materials change only on
// crossing 1. From the default look, alphas 1.0, 0.8, 0.5, 1.0 swap twice: at 0.8 and at the last.
void HarvesterReel::SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha) {
    for (Engine::Renderer* r : _settings.Renderers)
        r->SetPropertyBlock(block);
    if (alpha >= 1.0f) {
        if (_defaultMatSet) return;
        SwitchToDefault();
        _defaultMatSet = true;
        _transparentMatSet = false;
    } else {
        if (_transparentMatSet) return;
        SwitchTo(_settings.TransparentMat);
        _transparentMatSet = true;
        _defaultMatSet = false;
    }
    _lockedMatSet = false;
}

// Swaps even when the default flag is already on, so it also undoes SetRenderersTo.
void HarvesterReel::RestoreRenderers() {
    SwitchToDefault();
    _defaultMatSet = true, _transparentMatSet = false, _lockedMatSet = false;
}

void HarvesterReel::SetRenderersToTransparent() {
    SwitchTo(_settings.TransparentMat);
    _defaultMatSet = false, _transparentMatSet = true, _lockedMatSet = false;
}

void HarvesterReel::SetRenderersToLocked(const Engine::Material* mat) {
    SwitchTo(mat);
    _defaultMatSet = false, _transparentMatSet = false, _lockedMatSet = true;
}

// Leaves the flags alone: if the default one is on, SetAlpha at 1 sees nothing to do and this
// material stays.
void HarvesterReel::SetRenderersTo(const Engine::Material* mat) {
    SwitchTo(mat);
}

void HarvesterReel::SetModel(const Engine::Model& model) {
    bool changed = false;
    for (std::size_t i = 0; i < _settings.Renderers.size(); ++i) {
        auto* mesh = dynamic_cast<Engine::MeshRenderer*>(_settings.Renderers[i]);
        // Renderers that draw no mesh, or already draw this one, are skipped; giving the same
        // model twice therefore leaves the look untouched.
        if (mesh == nullptr || mesh->GetMesh() == &model.GetMesh()) continue;
        mesh->SetModel(model);
        // Read after the model is set, so that SwitchToDefault restores the new model's materials
        // and not those of the old one.
        if (i < _ownMaterials.size()) _ownMaterials[i] = mesh->SharedMaterials();
        changed = true;
    }
    if (!changed) return;
    // The new model wears its own materials: a see-through reel stays see-through; a locked one is no more.
    if (_transparentMatSet)
        SwitchTo(_settings.TransparentMat);
    else
        _defaultMatSet = true, _lockedMatSet = false;
}

// The entity is also remembered, so StartReel can pass it on again after switching the collector
// on.
void HarvesterReel::SetHarvesterReference(ECS::Entity harvesterEntity) {
    _harvesterEntity = harvesterEntity;
    ApplyHarvesterReference();
}

void HarvesterReel::ApplyHarvesterReference() {
    // The collector's entity exists only while it is active; a fresh one takes the reference again.
    if (_settings.HarvestCollector && !_harvesterEntity.IsNull())
        _settings.HarvestCollector->SetHarvesterReference(_harvesterEntity);
}

void HarvesterReel::AttachTo(Engine::Transform& parent) {
    Engine::Transform& t = GetTransform();
    t.SetParent(&parent, false);
    t.ResetLocal();
}

void HarvesterReel::Detach() {
    GetTransform().SetParent(nullptr, true);
}

void HarvesterReel::Commission() {
    Object().SetActive(true);
}

// Stopped and detached before it returns to the pool, so a waiting reel neither cuts nor hangs on
// its former parent.
void HarvesterReel::Decommission() {
    StopReel(true);
    Detach();
    ReturnToPool();
}

} // namespace Harvesters
