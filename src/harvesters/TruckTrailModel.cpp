/*
 * Looks after a truck's visible body and the cargo props standing on it. Configure records the
 * body's own materials, AttachTo hangs the model on a truck, and SetupProp fills a list of pooled
 * props that tinting, fading and restoring then walk together with the body's renderers.
 * Decommission undoes all of this before the model goes back to the pool, either when the truck
 * asks for it or when a shrink started by ScaleToA has finished.
 */
#include "harvesters/TruckTrailModel.h"
#include "harvesters/ConfigureCheck.h"

#include "engine/render/Renderer.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/RenderSwap.h"
#include "util/ABTweener.h"

namespace Harvesters {

std::string TruckTrailModel::Settings::Problem() const {
    // Gives the index of the first null entry, so a null third prop point reads "PropPoints[2] is
    // missing". An empty list passes.
    const auto firstNull = [](const auto& list, const char* field) -> std::string {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) return std::string(field) + "[" + std::to_string(i) + "] is missing";
        return {};
    };
    for (const std::string& problem :
         {firstNull(PropPoints, "PropPoints"), firstNull(RenderersToColor, "RenderersToColor"),
          firstNull(IgnoreRenderers, "IgnoreRenderers")})
        if (!problem.empty()) return problem;
    for (std::size_t i = 0; i < SwappedRenderers.size(); ++i)
        if (!SwappedRenderers[i].first) return "SwappedRenderers[" + std::to_string(i) + "] is missing";
    return {};
}

// Materials are captured as they are at this moment, so the renderers must already wear the ones
// they should be restored to. The null check has to come first, because the loop dereferences each
// renderer.
void TruckTrailModel::Configure(const Settings& settings) {
    ConfigureCheck::BeforeConfigure(_configured, "TruckTrailModel", Object(), settings.Problem());
    _configured = true;
    _settings = settings;
    for (const auto& [renderer, hasColor] : settings.SwappedRenderers)
        _initialRenderData.push_back(PartRenderData::Capture(*renderer, hasColor));
}

void TruckTrailModel::Awake() {
    ConfigureCheck::OnWake(_configured, "TruckTrailModel", Object());
    // Room for the cargo props up front: a model's first load allocates nothing.
    _attachedProps.reserve(_settings.PropPoints.size());
    for (Engine::Transform* point : _settings.PropPoints)
        point->ReserveChildren(1);
    if (_settings.ScaleTweener)
        _aReached = _settings.ScaleTweener->OnAReached().Subscribe([this](bool forced) {
            // ScaleToB begins by forcing the small end; without the forced test, a model about to
            // grow in could be sent back to the pool.
            if (!forced && IsCommissioned) Decommission();
        });
}

void TruckTrailModel::OnDestroy() {
    // Dropped first, so the tweener can no longer call into a model that is being destroyed.
    _aReached.Dispose();
    RemoveFromPool();
}

Engine::Transform& TruckTrailModel::Transform() const {
    return GetTransform();
}

void TruckTrailModel::AttachTo(Engine::Transform& parent) {
    Engine::Transform& t = GetTransform();
    t.SetParent(&parent, false);
    t.ResetLocal();
    // Set after ResetLocal, which would otherwise wipe the offset.
    t.SetLocalPosition(_settings.Offset);
}

void TruckTrailModel::Detach() {
    GetTransform().SetParent(nullptr, true);
}

// Puts one prop on each point and raises each by a further step: with an initial offset of 1 and
// 0.5 per point, three props get 1, 1.5 and 2, on top of the given offset. It only adds, so call
// RemoveProp before loading another kind.
void TruckTrailModel::SetupProp(std::string_view propTemplate, const glm::vec3& offset) {
    if (propTemplate.empty()) return;
    Engine::ObjectPooler& pooler = GetScene().Pooler();
    float h = _settings.InitialVerticalOffset;
    for (Engine::Transform* point : _settings.PropPoints) {
        Field::Prop& prop = pooler.Pool<Field::Prop>(propTemplate);
        prop.AttachTo(*point);
        prop.SetOffset(offset + glm::vec3(0.0f, h, 0.0f));
        _attachedProps.push_back(&prop);
        h += _settings.VerticalOffsetPerPoint;
    }
}

void TruckTrailModel::RemoveProp() {
    for (Field::Prop* prop : _attachedProps) {
        if (prop->IsCommissioned) prop->Decommission();
        // Off the prop point, which so never holds more than its one prop.
        if (prop->GetTransform().Parent() != nullptr) prop->GetTransform().SetParent(nullptr, true);
    }
    // Clearing keeps the vector's capacity, so the next load fits in the room reserved in Awake.
    _attachedProps.clear();
}

// With a slot of 0 or more only that slot of the body is tinted, otherwise the whole renderer.
// Only props attached at the time are reached, so call it again after SetupProp.
void TruckTrailModel::SetMatBlock(const Engine::MaterialPropertyBlock& block) {
    for (Engine::Renderer* r : _settings.RenderersToColor) {
        if (_settings.ColorSlot >= 0)
            r->SetPropertyBlock(block, _settings.ColorSlot);
        else
            r->SetPropertyBlock(block);
    }
    for (Field::Prop* prop : _attachedProps)
        prop->SetMatPropBlock(block);
}

// Forced to full size first, so a model caught halfway through growing still shrinks over the
// whole range. Without a tweener it goes back to the pool at once.
void TruckTrailModel::ScaleToA() {
    if (!_settings.ScaleTweener) {
        Decommission();
        return;
    }
    _settings.ScaleTweener->ForceB();
    _settings.ScaleTweener->DoA();
}

// Starts from the small end whatever the current size; without a tweener the model simply stays as
// it is.
void TruckTrailModel::ScaleToB() {
    if (!_settings.ScaleTweener) return;
    _settings.ScaleTweener->ForceA();
    _settings.ScaleTweener->DoB();
}

void TruckTrailModel::RestoreRenderers() {
    RenderSwap::Restore(_initialRenderData, _settings.IgnoreRenderers);
    for (Field::Prop* prop : _attachedProps)
        prop->RestoreRenderers();
}

void TruckTrailModel::SetRenderersToTransparent(const Engine::Material* colorMat,
                                                const Engine::Material* mat) {
    RenderSwap::ToTransparent(_initialRenderData, _settings.IgnoreRenderers, colorMat, mat);
    for (Field::Prop* prop : _attachedProps)
        prop->SetRenderersToTransparent(colorMat, mat);
}

void TruckTrailModel::Commission() {
    Object().SetActive(true);
    // A model that shrank away comes back at full size.
    if (_settings.ScaleTweener) _settings.ScaleTweener->ForceB();
}

// The model is cleaned up before it is returned, so the next truck gets it empty, on its own
// materials and at full size. Detaching matters too: otherwise it would remain a child of the old
// truck and be switched on and off with it.
void TruckTrailModel::Decommission() {
    if (!IsCommissioned) return;
    RemoveProp();
    RestoreRenderers();
    if (_settings.ScaleTweener) _settings.ScaleTweener->ForceB();
    Detach();
    Object().SetActive(false);
    ReturnToPool();
}

} // namespace Harvesters
