/*
 * Spreads the instances of one mesh and material over batches and remembers the batch and slot of
 * each entity, so that replacing or removing one needs no scan. Insert, Remove and the batches'
 * own slot moves must keep those placements in step. For a frame, CaptureDrawCounts comes first
 * and one of the two captured draws later; the latter read the matrices as they are at that
 * moment. Setup has to supply a mesh and a material before anything is drawn.
 */
#include "field/InstancedRenderBatchSet.h"

#include "engine/render/Graphics.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Field {

InstancedRenderBatchSet::InstancedRenderBatchSet() {
    _batchesToDraw.reserve(10);
}

void InstancedRenderBatchSet::Setup(const InstancedMeshData& meshData, std::int32_t layer) {
    _meshData = meshData;
    _layer = layer;
}

// The table is indexed by entity index alone, so the version must match too; otherwise a newer
// entity that reuses the index would get the older one's slot.
const InstancedRenderBatchSet::Placement* InstancedRenderBatchSet::Find(ECS::Entity entity) const {
    const auto index = static_cast<std::size_t>(entity.Index);
    if (entity.Index >= 0 && index < _placements.size()) {
        const Placement& p = _placements[index];
        if (p.Batch >= 0 && p.Version == entity.Version) return &p;
    }
    return _others.IsEmpty() ? nullptr : _others.Find(entity);
}

// If version 1 of index 7 sits in the table and version 2 in _others, forgetting version 1 clears
// the table entry and version 2 is still found through _others.
void InstancedRenderBatchSet::Forget(ECS::Entity entity) {
    const auto index = static_cast<std::size_t>(entity.Index);
    if (entity.Index >= 0 && index < _placements.size() && _placements[index].Batch >= 0 &&
        _placements[index].Version == entity.Version)
        _placements[index] = Placement{};
    else
        _others.Remove(entity);
}

const InstancedRenderBatch* InstancedRenderBatchSet::BatchOf(ECS::Entity entity) const {
    const Placement* p = Find(entity);
    return p ? _batchesToDraw[static_cast<std::size_t>(p->Batch)].get() : nullptr;
}

void InstancedRenderBatchSet::Insert(ECS::Entity entity, const glm::mat4& trs) {
    // An entity lives in one slot of one batch: a repeated insert only moves its matrix.
    if (const Placement* known = Find(entity)) {
        _batchesToDraw[static_cast<std::size_t>(known->Batch)]->SetMatrix(known->Slot, trs);
        return;
    }
    InstancedRenderBatch* batch = nullptr;
    if (_freeBatches.Empty()) {
        _batchesToDraw.push_back(
            std::make_unique<InstancedRenderBatch>(static_cast<int>(_batchesToDraw.size())));
        batch = _batchesToDraw.back().get();
        // Every batch may have room again once plants are harvested: the free set never grows then.
        _freeBatches.Reserve(_batchesToDraw.size());
        // The raw pointer stays valid when _batchesToDraw grows, because the vector moves the
        // owning pointers and not the batches.
        _freeBatches.Insert(batch);
    } else {
        batch = _freeBatches[0];
    }
    const int slot = batch->Insert(entity, trs);
    batch->GrowBounds(InstanceBounds(trs));
    // The insert that brings a batch from 1021 to 1022 instances takes it off the free set, so the
    // next insert picks another batch.
    if (!batch->HasFreeSpace()) _freeBatches.Erase(batch);
    // A batch's number equals its index in _batchesToDraw, since it is created with the size
    // before the push and batches are never removed or reordered.
    const Placement placed{entity.Version, batch->Number(), slot};
    ++_instanceCount;
    if (entity.Index < 0) {
        _others.Set(entity, placed);
        return;
    }
    const auto index = static_cast<std::size_t>(entity.Index);
    // Grown by doubling, so a match's entities stop growing it early.
    if (index >= _placements.size()) _placements.resize(std::max(index + 1, 2 * _placements.size()));
    // An entry still held by another version of this index must not be overwritten, or that entity
    // could no longer be found or removed.
    if (_placements[index].Batch < 0)
        _placements[index] = placed;
    else
        _others.Set(entity, placed);
}

void InstancedRenderBatchSet::Remove(ECS::Entity entity) {
    const Placement* p = Find(entity);
    if (p == nullptr) return;
    // Copied out first, because Forget may reset the very entry p points to.
    const std::int32_t batchIndex = p->Batch, slot = p->Slot;
    InstancedRenderBatch* batch = _batchesToDraw[static_cast<std::size_t>(batchIndex)].get();
    Forget(entity);
    --_instanceCount;
    // The batch may have filled the gap with its last instance; the batch of that entity is
    // unchanged, so correcting its slot is enough.
    if (const ECS::Entity moved = batch->RemoveAt(slot); moved != ECS::Entity::Null())
        Find(moved)->Slot = slot;
    // After a removal the batch holds at most 1021 instances, so even one that was full can take
    // inserts again.
    _freeBatches.Insert(batch);
}

bool InstancedRenderBatchSet::ReplaceTRS(ECS::Entity entity, const glm::mat4& trs) {
    const Placement* p = Find(entity);
    if (p == nullptr) return false;
    InstancedRenderBatch* batch = _batchesToDraw[static_cast<std::size_t>(p->Batch)].get();
    batch->SetMatrix(p->Slot, trs);
    batch->GrowBounds(InstanceBounds(trs));
    return true;
}

Engine::BoundingSphere InstancedRenderBatchSet::InstanceBounds(const glm::mat4& m) const {
    const Engine::BoundingSphere local = _meshData.Mesh ? _meshData.Mesh->Bounds() : Engine::BoundingSphere{};
    // Squared lengths of the matrix's axis columns, so one square root is enough: scales 2, 3 and
    // 1 give 4, 9 and 1, and the local radius is multiplied by 3.
    const float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return {glm::vec3(m * glm::vec4(local.Center, 1.0f)),
            local.Radius * std::sqrt(std::max(sx, std::max(sy, sz)))};
}

void InstancedRenderBatchSet::CaptureDrawCounts() {
    for (const auto& batch : _batchesToDraw)
        batch->CaptureDrawCount();
}

InstancedRenderBatchSet::DrawResult
InstancedRenderBatchSet::DrawCapturedInstanced(Engine::Graphics& graphics, const Engine::Camera* camera,
                                               std::span<const Engine::Frustum> views,
                                               std::vector<glm::mat4>& visible) const {
    DrawResult result;
    if (!_meshData.Mesh || !_meshData.Material) return result;
    // True as soon as one view touches the sphere. It is false for an empty list of views, which
    // is why that case is handled before any test.
    const auto seen = [&](const Engine::BoundingSphere& s) {
        for (const Engine::Frustum& f : views)
            if (f.Intersects(s)) return true;
        return false;
    };
    for (const auto& batch : _batchesToDraw) {
        // Removals after the capture can leave fewer used slots than were captured: with 10
        // captured and 7 left, 7 are drawn and the vacated slots are not read.
        const int count = std::min(batch->CapturedDrawCount(), batch->DrawCount());
        if (count <= 0) continue;
        const glm::mat4* matrices = batch->Matrices();
        if (views.empty()) {
            graphics.DrawMeshInstanced(*_meshData.Mesh, 0, *_meshData.Material, matrices, count, nullptr,
                                       false, true, _layer, camera);
            ++result.Draws;
            result.Instances += count;
            continue;
        }
        // One test against the whole batch's sphere can spare up to 1022 tests of single
        // instances.
        if (!seen(batch->Bounds())) {
            result.Culled += count;
            continue;
        }
        // The same buffer serves each batch in turn, so the matrices of the previous one must go
        // first.
        visible.clear();
        for (int i = 0; i < count; ++i)
            if (seen(InstanceBounds(matrices[i]))) visible.push_back(matrices[i]);
        result.Culled += count - static_cast<int>(visible.size());
        if (visible.empty()) continue;
        graphics.DrawMeshInstanced(*_meshData.Mesh, 0, *_meshData.Material, visible.data(),
                                   static_cast<int>(visible.size()), nullptr, false, true, _layer, camera);
        ++result.Draws;
        result.Instances += static_cast<int>(visible.size());
    }
    return result;
}

InstancedRenderBatchSet::DrawResult
InstancedRenderBatchSet::DrawCapturedMeshes(Engine::Graphics& graphics, const Engine::Camera* camera) const {
    DrawResult result;
    if (!_meshData.Mesh || !_meshData.Material) return result;
    for (const auto& batch : _batchesToDraw) {
        // Limited to the slots still in use, as in the instanced path, but without any view test,
        // so Culled stays 0.
        const int count = std::min(batch->CapturedDrawCount(), batch->DrawCount());
        const glm::mat4* matrices = batch->Matrices();
        for (int i = 0; i < count; ++i)
            graphics.DrawMesh(*_meshData.Mesh, matrices[i], *_meshData.Material, _layer, camera, 0, nullptr,
                              false, false);
        result.Draws += std::max(count, 0);
        result.Instances += std::max(count, 0);
    }
    return result;
}

void InstancedRenderBatchSet::DrawInstanced(Engine::Graphics& graphics, const Engine::Camera* camera) const {
    if (!_meshData.Mesh || !_meshData.Material) return;
    for (const auto& batch : _batchesToDraw) {
        // Uses the live count instead of the captured one, so it needs no earlier
        // CaptureDrawCounts and includes the latest inserts.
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
