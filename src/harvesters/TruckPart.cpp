#include "harvesters/TruckPart.h"

#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterObjSystem.h"

#include <algorithm>

namespace Harvesters {

void TruckPart::Awake() {
    _gameObject = &Object();
    _transform = &GetTransform();
    OnCreated();
}

void TruckPart::OnDestroy() {
    HarvesterObjSystem::RemoveObject(this);
    RemoveFromPool();
}

glm::vec3 TruckPart::Position() const { return GetTransform().Position(); }

void TruckPart::SetWorldPosition(const glm::vec3& position) { GetTransform().SetPosition(position); }

void TruckPart::SetActive(bool bActive) { Object().SetActive(bActive); }

void TruckPart::Commission() {
    HarvesterObjSystem::AddObject(this);
    Object().SetActive(true);
}

void TruckPart::Decommission() {
    HarvesterObjSystem::RemoveObject(this);
    Object().SetActive(false);
    ReturnToPool();
}

void TruckPart::AddRenderer(Engine::Renderer& renderer, bool hasColor) {
    _initialRenderData.push_back({&renderer, renderer.SharedMaterial(0), hasColor});
}

void TruckPart::RestoreRenderers() {
    for (const Field::RenderData& d : _initialRenderData) {
        if (std::find(_ignoreRenderers.begin(), _ignoreRenderers.end(), d.Renderer) != _ignoreRenderers.end()) continue;
        if (!d.HasColor) d.Renderer->ClearPropertyBlock();
        d.Renderer->SetAllSharedMaterials(d.Material);
    }
}

void TruckPart::SetRenderersToTransparent() {
    for (const Field::RenderData& d : _initialRenderData) {
        if (std::find(_ignoreRenderers.begin(), _ignoreRenderers.end(), d.Renderer) != _ignoreRenderers.end()) continue;
        const Engine::Material* m = d.HasColor ? _transparentColorMat : _transparentMat;
        // Without a see-through twin the renderer keeps its own material.
        if (m) d.Renderer->SetAllSharedMaterials(m);
    }
}

} // namespace Harvesters
