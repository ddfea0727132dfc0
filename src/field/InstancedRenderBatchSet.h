#pragma once
// Every instance of one mesh-and-material pair, spread over as many batches
// as needed. Batches are never deleted: an emptied batch is skipped when
// drawing and refilled by later inserts.
#include "engine/app/IdentitySet.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/HashMap.h"
#include "engine/render/BoundingSphere.h"
#include "engine/render/Frustum.h"
#include "field/InstancedRenderBatch.h"
#include "field/components/InstancedMeshData.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {
class Camera;
class Graphics;
} // namespace Engine

namespace Field {

class InstancedRenderBatchSet {
public:
    InstancedRenderBatchSet();

    // What the set draws, and on which render layer.
    void Setup(const InstancedMeshData& meshData, std::int32_t layer);
    const InstancedMeshData& MeshData() const { return _meshData; }
    std::int32_t Layer() const { return _layer; }

    // Adds the entity to a batch with room, starting a new batch when none has.
    void Insert(ECS::Entity entity, const glm::mat4& trs);
    // Takes the entity out of its batch; unknown entities are ignored.
    void Remove(ECS::Entity entity);
    // Overwrites the entity's matrix; false when the set does not hold it.
    bool ReplaceTRS(ECS::Entity entity, const glm::mat4& trs);
    bool Contains(ECS::Entity entity) const { return Find(entity) != nullptr; }

    // One instanced draw per non-empty batch: sub-mesh 0, no property block, no
    // shadow casting, receiving shadows. camera nullptr: every camera.
    void DrawInstanced(Engine::Graphics& graphics, const Engine::Camera* camera) const;
    // The path for devices without instancing: one draw per instance, neither
    // casting nor receiving shadows.
    void DrawMesh(Engine::Graphics& graphics, const Engine::Camera* camera) const;

    // Fixes how many slots of each batch this frame's draw covers.
    void CaptureDrawCounts();
    // What one captured draw queued.
    struct DrawResult {
        int Draws = 0;
        int Instances = 0;
        int Culled = 0;
    };
    // The captured slots as DrawInstanced draws them, leaving out the instances
    // whose sphere is outside every view (views empty: none left out); visible
    // is scratch space. The order of the drawn instances is kept.
    DrawResult DrawCapturedInstanced(Engine::Graphics& graphics, const Engine::Camera* camera,
                                     std::span<const Engine::Frustum> views,
                                     std::vector<glm::mat4>& visible) const;
    // The captured slots as DrawMesh draws them.
    DrawResult DrawCapturedMeshes(Engine::Graphics& graphics, const Engine::Camera* camera) const;
    // The world sphere of one instance of this set's mesh.
    Engine::BoundingSphere InstanceBounds(const glm::mat4& trs) const;

    int BatchCount() const { return static_cast<int>(_batchesToDraw.size()); }
    const InstancedRenderBatch& Batch(int index) const {
        return *_batchesToDraw[static_cast<std::size_t>(index)];
    }
    // Instances held, over every batch.
    int InstanceCount() const { return _instanceCount; }
    // Batch holding the entity, or nullptr.
    const InstancedRenderBatch* BatchOf(ECS::Entity entity) const;

private:
    std::int32_t _layer = 0;
    InstancedMeshData _meshData;
    std::vector<std::unique_ptr<InstancedRenderBatch>> _batchesToDraw;
    // Where a held entity's matrix is: batch and slot. 12 bytes
    struct Placement {
        std::int32_t Version = 0;
        std::int32_t Batch = -1; // -1: nothing held here
        std::int32_t Slot = -1;
    };
    // By entity index, so a removal finds its entity with one look: plants are harvested by the
    // dozen every frame out of tens of thousands. The rare entity held while another version of
    // its index still is goes into _others instead.
    std::vector<Placement> _placements;
    ECS::HashMap<ECS::Entity, Placement> _others;
    int _instanceCount = 0;
    const Placement* Find(ECS::Entity entity) const;
    Placement* Find(ECS::Entity entity) {
        return const_cast<Placement*>(static_cast<const InstancedRenderBatchSet*>(this)->Find(entity));
    }
    void Forget(ECS::Entity entity);
    // Batches with room, in the order they got it (deterministic: never by address).
    Engine::IdentitySet<InstancedRenderBatch> _freeBatches;
};

} // namespace Field
