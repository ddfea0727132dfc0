/*
 * Dresses a pooled strip cell with a pooled harvester model and undoes this when the cell is given
 * back. SetData picks the group's variant and runs AttachModel, which borrows the model, colours
 * it and sets up the reel. SetAsLocked may follow and replaces that look, so it has to come after
 * SetData. Turn then adds spin to the resting angle frame by frame, and Discard returns the model
 * before the cell.
 */
#include "ui/SkinScreen/HarvesterCellView3D.h"

#include "core/signals/Hub.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "progress/GameData.h"
#include "progress/SkinData.h"
#include "progress/SkinGroup.h"
#include "progress/SkinObject.h"

#include <cmath>

namespace UI::SkinScreens {

void HarvesterCellView3D::SetData(int skinIndex, const Core::CellData& data, Progress::SkinGroup& group,
                                  float offsetX) {
    _data = data;
    // The group passed in replaces whatever data carried, so the payload fired by Select names the
    // group that is shown.
    _data.Unlockable = &group;
    OffsetX = offsetX;
    _skin = group.GetSkinAt(skinIndex);
    // A cell from the pool may still hold the angle of its last use.
    _turned = 0.0f;
    AttachModel();
}

void HarvesterCellView3D::AttachTo(Engine::Transform& parent) {
    Engine::Transform& t = GetTransform();
    t.SetParent(&parent, true);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

void HarvesterCellView3D::AttachModel() {
    if (!_skin || !_modelRoot) return;
    Engine::Scene& scene = GetScene();
    // Clears the lock of an earlier use; a locked group needs SetAsLocked again after each
    // AttachModel.
    _locked = false;
    if (scene.Templates().Has(_skin->Prefab())) {
        _skinObject = &scene.Pooler().Pool<Progress::SkinObject>(_skin->Prefab());
        _skinObject->AttachTo(*_modelRoot);
        PutOnLayer(_layer);
        // The variant's colour on the body's colour slot, as a harvester on the field wears it.
        const Engine::Model* body = _models ? _models->Find(_skin->Prefab()) : nullptr;
        // Without a body model or a slot name the slot stays -1, and no renderer is given the
        // colour block.
        const int slot = body && !_colorSlot.empty() ? body->SlotIndex(_colorSlot) : -1;
        _colorBlock.SetColor(Engine::ShaderIds::Color, _skin->Color());
        for (Engine::Renderer* r : _skinObject->Looks().Renderers())
            if (r && slot >= 0) r->SetPropertyBlock(_colorBlock, slot);
        _skinObject->StopWheelRotators();
        _skinObject->StartEngine();
    }
    // The reel belongs to the cell and not to the pooled model, so it is set up even when the
    // skin's prefab has no template.
    if (_reel) {
        if (const Engine::Model* reel = _models ? _models->Find(_skin->ReelModel()) : nullptr)
            _reel->SetModel(*reel);
        _reel->Layer = _layer;
        _reel->CastShadows = false;
        _reel->GetTransform().SetLocalScale(Progress::GameData::StartBigger() ? _bigReelScale
                                                                              : _smallReelScale);
        _reel->Object().SetActive(true);
    }
    _modelRoot->SetLocalScale(_scale);
    _modelRoot->SetLocalRotation(Engine::Transform::YawRotation(_yRotation));
}

// A null material leaves the cell in its normal look and not marked as locked.
void HarvesterCellView3D::SetAsLocked(const Engine::Material* material) {
    if (!material) return;
    _locked = true;
    if (_skinObject) {
        // The block's colour would tint the locked material.
        for (Engine::Renderer* r : _skinObject->Looks().Renderers())
            if (r) r->ClearPropertyBlock();
        _skinObject->SetRenderersToLocked(material);
    }
    // Skipped when the reel's first material is already the locked one.
    if (_reel && !(_reel->MaterialCount() > 0 && _reel->SharedMaterial(0) == material))
        _reel->SetAllSharedMaterials(material);
}

void HarvesterCellView3D::Turn(float dt) {
    // The remainder keeps the angle below one full turn: at 18 degrees per second, 359.1 plus 0.1
    // s gives 360.9, which wraps to 0.9.
    _turned = std::fmod(_turned + _turnSpeed * dt, 360.0f);
    if (_modelRoot) _modelRoot->SetLocalRotation(Engine::Transform::YawRotation(_yRotation + _turned));
}

void HarvesterCellView3D::PutOnLayer(int layer) const {
    if (!_skinObject) return;
    std::vector<Engine::Renderer*> renderers;
    _skinObject->Object().GetComponentsInChildren<Engine::Renderer>(renderers, true);
    for (Engine::Renderer* r : renderers) {
        r->Layer = layer;
        r->CastShadows = false;
    }
}

void HarvesterCellView3D::Select() {
    Core::Hub::PreviewSkinSwitched.Fire(_data);
}

void HarvesterCellView3D::Discard() {
    // The model is restored and given back while the pointer is still held; clearing the pointer
    // afterwards keeps a later Discard from returning it twice.
    if (_skinObject) {
        // Back in the pool it looks and draws as any other user expects.
        for (Engine::Renderer* r : _skinObject->Looks().Renderers())
            if (r) r->ClearPropertyBlock();
        PutOnLayer(Engine::RenderLayer::Default);
        _skinObject->Decommission();
        _skinObject = nullptr;
    }
    _locked = false;
    // Comes last, because from here on the cell belongs to the pool again.
    Decommission();
}

} // namespace UI::SkinScreens
