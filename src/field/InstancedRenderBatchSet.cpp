#include "field/InstancedRenderBatchSet.h"

#include "engine/render/Graphics.h"

namespace Field {

InstancedRenderBatchSet::InstancedRenderBatchSet() {
    _batchesToDraw.reserve(10);
}

void InstancedRenderBatchSet::Setup(const InstancedMeshData& meshData, std::int32_t layer) {
    _meshData = meshData;
    _layer = layer;
}

const InstancedRenderBatch* InstancedRenderBatchSet::BatchOf(ECS::Entity entity) const {
    InstancedRenderBatch* const* batch = _entityToBatchLookup.Find(entity);
    return batch ? *batch : nullptr;
}

void InstancedRenderBatchSet::Insert(ECS::Entity entity, const glm::mat4& trs) {
    // An entity lives in one slot of one batch: a repeated insert only moves its matrix.
    if (InstancedRenderBatch** known = _entityToBatchLookup.Find(entity)) {
        (*known)->ReplaceTRS(entity, trs);
        return;
    }
    InstancedRenderBatch* batch = nullptr;
    if (_freeBatches.Empty()) {
        _batchesToDraw.push_back(std::make_unique<InstancedRenderBatch>());
        batch = _batchesToDraw.back().get();
        _freeBatches.Insert(batch);
    } else {
        batch = _freeBatches[0];
    }
    batch->Insert(entity, trs);
    if (!batch->HasFreeSpace()) _freeBatches.Erase(batch);
    _entityToBatchLookup.Set(entity, batch);
}

void InstancedRenderBatchSet::Remove(ECS::Entity entity) {
    InstancedRenderBatch* batch = nullptr;
    if (!_entityToBatchLookup.TryGetValue(entity, batch)) return;
    batch->Remove(entity);
    _entityToBatchLookup.Remove(entity);
    _freeBatches.Insert(batch);
}

bool InstancedRenderBatchSet::ReplaceTRS(ECS::Entity entity, const glm::mat4& trs) {
    InstancedRenderBatch* batch = nullptr;
    if (!_entityToBatchLookup.TryGetValue(entity, batch)) return false;
    return batch->ReplaceTRS(entity, trs);
}

void InstancedRenderBatchSet::DrawInstanced(Engine::Graphics& graphics, const Engine::Camera* camera) const {
    if (!_meshData.Mesh || !_meshData.Material) return;
    for (const auto& batch : _batchesToDraw) {
        if (!batch->ShouldDraw()) continue;
        graphics.DrawMeshInstanced(*_meshData.Mesh, 0, *_meshData.Material, batch->Matrices(),
                                   batch->DrawCount(), nullptr, false, true, _layer, camera);
    }
}

void InstancedRenderBatchSet::DrawMesh(Engine::Graphics& graphics, const Engine::Camera* camera) const {
    if (!_meshData.Mesh || !_meshData.Material) return;
    for (const auto& batch : _batchesToDraw) {
        const glm::mat4* matrices = batch->Matrices();
        for (int i = 0; i < batch->DrawCount(); ++i)
            graphics.DrawMesh(*_meshData.Mesh, matrices[i], *_meshData.Material, _layer, camera, 0, nullptr,
                              false, false);
    }
}

} // namespace Field
