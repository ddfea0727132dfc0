/*
 * Moves a part in and out of play by pairing its HarvesterObjSystem registration with the active
 * state of its scene object, and passes its captured renderer records to RenderSwap. Awake fills
 * the cached object and transform before it runs OnCreated, so overrides of that hook can use
 * both.
 */
#include "harvesters/TruckPart.h"

#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/RenderSwap.h"

namespace Harvesters {

void TruckPart::Awake() {
    _gameObject = &Object();
    _transform = &GetTransform();
    OnCreated();
}

void TruckPart::OnDestroy() {
    // Covers a part destroyed while still in play, which Decommission has not unregistered.
    HarvesterObjSystem::RemoveObject(this);
    RemoveFromPool();
}

glm::vec3 TruckPart::Position() const {
    return GetTransform().Position();
}

void TruckPart::SetWorldPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void TruckPart::SetActive(bool bActive) {
    Object().SetActive(bActive);
}

void TruckPart::Commission() {
    HarvesterObjSystem::AddObject(this);
    Object().SetActive(true);
}

// The pool gets the part back last, once it is unregistered and inactive.
void TruckPart::Decommission() {
    HarvesterObjSystem::RemoveObject(this);
    Object().SetActive(false);
    ReturnToPool();
}

void TruckPart::AddRenderer(Engine::Renderer& renderer, bool hasColor) {
    _initialRenderData.push_back(PartRenderData::Capture(renderer, hasColor));
}

void TruckPart::RestoreRenderers() {
    RenderSwap::Restore(_initialRenderData, _ignoreRenderers);
}

void TruckPart::SetRenderersToTransparent() {
    RenderSwap::ToTransparent(_initialRenderData, _ignoreRenderers, _transparentColorMat, _transparentMat);
}

} // namespace Harvesters
