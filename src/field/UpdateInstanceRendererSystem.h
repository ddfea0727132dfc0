#pragma once
// Takes new entities into the instanced batches and copies changed matrices
// into them, then has both request tags removed at the end of the
// after-simulation group. It runs after the draw, so a new or changed
// matrix shows from the next frame on.
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"
#include "field/InstancedRenderingGroup.h"
#include "field/components/InstancedMeshData.h"

#include <glm/mat4x4.hpp>

#include <cstdint>

#include <vector>

namespace EntitiesExt {
class AfterSimulationEntityCommandBufferSystem;
}

namespace Field::Systems {

class InstanceRenderSystem;

class UpdateInstanceRendererSystem : public ECS::SystemBase {
    ECS_SYSTEM(UpdateInstanceRendererSystem, ECS::SystemBase, "Field.Systems.UpdateInstanceRendererSystem");
    ECS_PLACEMENT(ECS::InGroup<InstancedRenderingGroup>().After<InstanceRenderSystem>());

    // Matrices replaced by the last update for which the entity was unknown (never inserted).
    int LastUnknownReplacements() const { return _unknownReplacements; }
    // Position of a ground point (x, z) on the curve new instances are inserted along.
    static std::uint32_t CurveKey(float x, float z);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // A new instance waiting for its turn. 40 bytes
    struct PendingInsert {
        std::uint32_t Key;
        ECS::Entity Entity;
        InstancedMeshData MeshData;
        const glm::mat4* Trs; // into its chunk; no structural change happens before the insert
    };

    InstanceRenderSystem* _renderSystem = nullptr;
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    ECS::EntityQuery _insertQuery;
    ECS::EntityQuery _updateQuery;
    // Every carrier of a tag loses it, whether or not it could be drawn.
    ECS::EntityQuery _insertTagged;
    ECS::EntityQuery _updateTagged;
    std::vector<ECS::Entity> _scratch;
    std::vector<PendingInsert> _inserts;
    int _unknownReplacements = 0;
};

} // namespace Field::Systems
