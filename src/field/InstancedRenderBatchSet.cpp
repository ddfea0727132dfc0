/*
 * Spreads the instances of one mesh and material over fixed-size batches and draws them, whole or
 * culled. Insert fills the first batch in the free set and records it in the entity lookup, which
 * Remove and ReplaceTRS use to find the same batch again. The lookup and the free set hold plain
 * pointers to batches that _batchesToDraw owns. CaptureDrawCounts has to run before the captured
 * draws, since these cover no slot beyond the captured count.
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

// Belongs before the first Insert: batch bounds are grown from the mesh set at that moment, and a
// later change of mesh does not recompute them.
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
        // Each batch sits behind its own unique_ptr, so growth of the vector leaves the pointers
        // in the lookup and the free set valid.
        _batchesToDraw.push_back(std::make_unique<InstancedRenderBatch>());
        batch = _batchesToDraw.back().get();
        // Every batch may have room again once plants are harvested: the free set never grows then.
        _freeBatches.Reserve(_batchesToDraw.size());
        _freeBatches.Insert(batch);
    } else {
        batch = _freeBatches[0];
    }
    batch->Insert(entity, trs);
    batch->GrowBounds(InstanceBounds(trs));
    // The 1022nd instance makes the batch full and takes it out of the free set, so the next
    // insert goes to another batch.
    if (!batch->HasFreeSpace()) _freeBatches.Erase(batch);
    _entityToBatchLookup.Set(entity, batch);
}

void InstancedRenderBatchSet::Remove(ECS::Entity entity) {
    InstancedRenderBatch* batch = nullptr;
    if (!_entityToBatchLookup.TryGetValue(entity, batch)) return;
    batch->Remove(entity);
    _entityToBatchLookup.Remove(entity);
    // A batch that was full has room again and becomes a candidate for Insert.
    _freeBatches.Insert(batch);
}

bool InstancedRenderBatchSet::ReplaceTRS(ECS::Entity entity, const glm::mat4& trs) {
    InstancedRenderBatch* batch = nullptr;
    if (!_entityToBatchLookup.TryGetValue(entity, batch) || !batch->ReplaceTRS(entity, trs)) return false;
    batch->GrowBounds(InstanceBounds(trs));
    return true;
}

// Moves the mesh's sphere by the matrix and scales its radius by the longest of the three axis
// columns, so an uneven scale is still covered. Comparing squared lengths leaves one square root:
// scales 2, 3 and 1 give 4, 9 and 1, hence a factor of 3, and a radius of 0.5 becomes 1.5.
Engine::BoundingSphere InstancedRenderBatchSet::InstanceBounds(const glm::mat4& m) const {
    const Engine::BoundingSphere local = _meshData.Mesh ? _meshData.Mesh->Bounds() : Engine::BoundingSphere{};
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
    // One view that meets the sphere is enough, as a single draw serves all the views. With no
    // views this gives false, so that case is handled apart below.
    const auto seen = [&](const Engine::BoundingSphere& s) {
        for (const Engine::Frustum& f : views)
            if (f.Intersects(s)) return true;
        return false;
    };
    for (const auto& batch : _batchesToDraw) {
        // Removals after the capture shrink the used slots, and slots from DrawCount on are no
        // longer live: 10 captured and 3 removed since leaves 7 to draw.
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
        // A miss on the batch's sphere spares the tests of its single instances.
        if (!seen(batch->Bounds())) {
            result.Culled += count;
            continue;
        }
        visible.clear();
        for (int i = 0; i < count; ++i)
            if (seen(InstanceBounds(matrices[i]))) visible.push_back(matrices[i]);
        // With 100 slots and 30 seen, Culled grows by 70, Instances by 30 and Draws by 1.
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

// Covers the live slots, not the captured ones, and culls nothing.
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
