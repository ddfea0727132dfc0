/*
 * Runs a pooled harvester model through its life: Awake records the renderers' own materials,
 * Commission fetches the accessory and shows the model, Decommission undoes both. Look changes are
 * passed on to the SkinRenderers of the body, the fitted parts and the accessory, so that they
 * switch together where they should.
 */
#include "progress/SkinObject.h"

#include "progress/EngineAnimation.h"

#include "engine/scene/ObjectPooler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "progress/SkinAccessory.h"
#include "progress/SkinAttach.h"

namespace Progress {

void SkinObject::Awake() {
    // Must run before any look change, since the materials worn now become the ones Restore puts
    // back.
    _looks.Capture(_renderers);
    _partLooks.Capture(_partRenderers);
}

Engine::Transform& SkinObject::TrailAnchor() const {
    return _trailAnchor ? *_trailAnchor : GetTransform();
}

void SkinObject::Toggle(bool state) {
    Object().SetActive(state);
}

void SkinObject::AttachTo(Engine::Transform& parent) {
    AttachSkinPiece(GetTransform(), parent);
}

// The fitted parts are left out: they get neither the block nor the see-through material.
void SkinObject::SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha) {
    _looks.SetAlpha(block, alpha, _transparentMat);
    if (_skinAccessory) _skinAccessory->Looks().SetAlpha(block, alpha, _transparentMat);
}

void SkinObject::RestoreRenderers() {
    _looks.Restore();
    _partLooks.Restore();
    if (_skinAccessory) _skinAccessory->Looks().Restore();
}

void SkinObject::SetRenderersToTransparent() {
    _looks.SetTransparent(_transparentMat);
    if (_skinAccessory) _skinAccessory->Looks().SetTransparent(_transparentMat);
}

void SkinObject::SetRenderersToLocked(const Engine::Material* mat) {
    _looks.SetLocked(mat);
    _partLooks.SetLocked(mat);
    if (_skinAccessory) _skinAccessory->Looks().SetLocked(mat);
}

void SkinObject::StopWheelRotators() {
    for (Engine::Behaviour* spinner : _wheelRotator)
        if (spinner) spinner->SetEnabled(false);
}

void SkinObject::StartEngine() {
    _engineRunning = true;
    if (_engineAnimation) _engineAnimation->StartAnim();
}

void SkinObject::StopEngine() {
    _engineRunning = false;
    if (_engineAnimation) _engineAnimation->StopAnim();
}

void SkinObject::Commission() {
    // An accessory already held is kept, so a repeated Commission does not take a second one from
    // the pool.
    if (_canAttachAccessory && !_skinAccessory && !_skinAccessoryPrefab.empty() && Pooler()) {
        _skinAccessory = &Pooler()->Pool<SkinAccessory>(_skinAccessoryPrefab);
        _skinAccessory->AttachTo(_accessoryAttachment ? *_accessoryAttachment : GetTransform());
    }
    // Done after the accessory is fetched, so that its look is reset too, and before the model is
    // shown.
    RestoreRenderers();
    Toggle(true);
}

void SkinObject::Decommission() {
    if (_skinAccessory) {
        // Puts the accessory back on its own materials before another model can receive it. The
        // model's own look is reset by the next Commission.
        _skinAccessory->SetRenderersTo(nullptr);
        _skinAccessory->Decommission();
        _skinAccessory = nullptr;
    }
    StopEngine();
    Toggle(false);
    GetTransform().SetParent(nullptr, false);
    ReturnToPool();
}

} // namespace Progress
