/*
 * Gives a truck its body and a stack of pooled cargo props, and passes colour blocks and material
 * swaps on to those props as well as to its own renderers. Props have to be attached before a
 * block or swap is applied, or they miss it. On the scale animator A is shrunk and B is full size;
 * reaching A unforced decommissions the model, which also releases its props.
 */
#include "harvesters/TruckTrailModel.h"

#include "engine/render/Renderer.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/RenderSwap.h"
#include "util/ABTweener.h"

namespace Harvesters {

void TruckTrailModel::Awake() {
    // Room for the cargo props up front: a model's first load allocates nothing.
    _attachedProps.reserve(_propPoints.size());
    for (Engine::Transform* point : _propPoints)
        point->ReserveChildren(1);
    if (_scaleTweneer)
        _aReached = _scaleTweneer->OnAReached().Subscribe([this](bool forced) {
            if (!forced && IsCommissioned) Decommission();
        });
}

void TruckTrailModel::OnDestroy() {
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
    // ResetLocal clears the local position, so the offset has to be set after it.
    t.SetLocalPosition(_offset);
}

void TruckTrailModel::Detach() {
    GetTransform().SetParent(nullptr, true);
}

// Adds to the attached props without clearing them, so RemoveProp must come first when cargo is
// replaced.
void TruckTrailModel::SetupProp(std::string_view propTemplate, const glm::vec3& offset) {
    if (propTemplate.empty()) return;
    Engine::ObjectPooler& pooler = GetScene().Pooler();
    // With the defaults 0.75 and 2.0, three prop points get heights of 0.75, 2.75 and 4.75, each
    // added to offset.
    float h = _initialVerticalOffset;
    for (Engine::Transform* point : _propPoints) {
        Field::Prop& prop = pooler.Pool<Field::Prop>(propTemplate);
        prop.AttachTo(*point);
        prop.SetOffset(offset + glm::vec3(0.0f, h, 0.0f));
        _attachedProps.push_back(&prop);
        h += _verticalOffsetPerPoint;
    }
}

void TruckTrailModel::RemoveProp() {
    for (Field::Prop* prop : _attachedProps) {
        // A prop that is already back in its pool is not returned again.
        if (prop->IsCommissioned) prop->Decommission();
        // Off the prop point, which so never holds more than its one prop.
        if (prop->GetTransform().Parent() != nullptr) prop->GetTransform().SetParent(nullptr, true);
    }
    _attachedProps.clear();
}

void TruckTrailModel::SetMatBlock(const Engine::MaterialPropertyBlock& block) {
    for (Engine::Renderer* r : _renderersToColor) {
        if (_colorSlot >= 0)
            r->SetPropertyBlock(block, _colorSlot);
        else
            r->SetPropertyBlock(block);
    }
    for (Field::Prop* prop : _attachedProps)
        prop->SetMatPropBlock(block);
}

void TruckTrailModel::ScaleToA() {
    // Without an animator no end of shrinking would ever be reported, so the model goes back right
    // away.
    if (!_scaleTweneer) {
        Decommission();
        return;
    }
    _scaleTweneer->ForceB();
    _scaleTweneer->DoA();
}

void TruckTrailModel::ScaleToB() {
    if (!_scaleTweneer) return;
    // The forced check in the Awake handler keeps this jump to A from decommissioning the model
    // just as it starts to grow.
    _scaleTweneer->ForceA();
    _scaleTweneer->DoB();
}

void TruckTrailModel::AddRenderer(Engine::Renderer& renderer, bool hasColor) {
    _initialRenderData.push_back(PartRenderData::Capture(renderer, hasColor));
}

void TruckTrailModel::RestoreRenderers() {
    RenderSwap::Restore(_initialRenderData, _ignoreRenderers);
    for (Field::Prop* prop : _attachedProps)
        prop->RestoreRenderers();
}

void TruckTrailModel::SetRenderersToTransparent(const Engine::Material* colorMat,
                                                const Engine::Material* mat) {
    RenderSwap::ToTransparent(_initialRenderData, _ignoreRenderers, colorMat, mat);
    for (Field::Prop* prop : _attachedProps)
        prop->SetRenderersToTransparent(colorMat, mat);
}

void TruckTrailModel::Commission() {
    Object().SetActive(true);
    // A model that shrank away comes back at full size.
    if (_scaleTweneer) _scaleTweneer->ForceB();
}

void TruckTrailModel::Decommission() {
    // The owning truck and the shrink handler can both ask for this, and the model must go back
    // only once.
    if (!IsCommissioned) return;
    // Props leave first, so RestoreRenderers then works on the model's own renderers and not on
    // props already given back.
    RemoveProp();
    RestoreRenderers();
    if (_scaleTweneer) _scaleTweneer->ForceB();
    Detach();
    Object().SetActive(false);
    ReturnToPool();
}

} // namespace Harvesters
