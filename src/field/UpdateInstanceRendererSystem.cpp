#include "field/UpdateInstanceRendererSystem.h"

#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/World.h"
#include "field/InstanceRenderSystem.h"
#include "field/components/InsertToInstancedRenderer_Tag.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/UpdateInstancedRendererTRS_Tag.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/TRSData.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Field::Systems {

using HybridTransformations::TRSData;

std::uint32_t UpdateInstanceRendererSystem::CurveKey(float x, float z) {
    // Distance along a Hilbert curve over 65536 x 65536 ground cells of one unit
    // around the origin. Unlike Z-order, consecutive cells are always neighbours,
    // so every run of the curve is one compact patch.
    const auto cell = [](float v) {
        const float c = std::floor(v) + 32768.0f;
        return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 65535.0f));
    };
    std::uint32_t px = cell(x), pz = cell(z), d = 0;
    for (std::uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const std::uint32_t rx = (px & s) ? 1u : 0u, rz = (pz & s) ? 1u : 0u;
        d += s * s * ((3u * rx) ^ rz);
        // Rotate the quadrant so the curve enters and leaves it at the right corners.
        if (rz == 0) {
            if (rx == 1) {
                px = 65535u - px;
                pz = 65535u - pz;
            }
            std::swap(px, pz);
        }
    }
    return d;
}

void UpdateInstanceRendererSystem::OnCreate() {
    _renderSystem = GetWorld().GetOrCreateSystem<InstanceRenderSystem>();
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    _insertQuery = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<InsertToInstancedRenderer_Tag, InstancedMeshData, TRSData>());
    _updateQuery = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<UpdateInstancedRendererTRS_Tag, InstancedMeshData, TRSData>());
    _insertTagged = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<InsertToInstancedRenderer_Tag>());
    _updateTagged = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<UpdateInstancedRendererTRS_Tag>());
}

void UpdateInstanceRendererSystem::OnUpdate() {
    // Bending jobs write TRSData: their matrices must be final before they are copied.
    Dependency.Complete();
    // New plants go in along a space-filling curve: a whole field arrives in one
    // frame, and in that order every batch holds a compact patch of ground, so a
    // batch outside the camera's view is left out whole and one inside it draws
    // few plants off screen. Generation order would give long thin strips.
    _inserts.clear();
    _insertQuery.ForEach([this](ECS::Entity entity, const InstancedMeshData& meshData, const TRSData& trs) {
        _inserts.push_back({CurveKey(trs.Value[3].x, trs.Value[3].z), entity, meshData, &trs.Value});
    });
    std::sort(_inserts.begin(), _inserts.end(), [](const PendingInsert& a, const PendingInsert& b) {
        if (a.Key != b.Key) return a.Key < b.Key;
        return a.Entity < b.Entity;
    });
    for (const PendingInsert& p : _inserts)
        _renderSystem->Insert(p.Entity, p.MeshData, *p.Trs);
    _unknownReplacements = 0;
    _updateQuery.ForEach([this](ECS::Entity entity, const InstancedMeshData& meshData, const TRSData& trs) {
        if (!_renderSystem->ReplaceTRS(entity, meshData, trs.Value)) ++_unknownReplacements;
    });

    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    _insertTagged.ToEntityArray(_scratch);
    for (ECS::Entity e : _scratch)
        ecb.RemoveComponent<InsertToInstancedRenderer_Tag>(e);
    _updateTagged.ToEntityArray(_scratch);
    for (ECS::Entity e : _scratch)
        ecb.RemoveComponent<UpdateInstancedRendererTRS_Tag>(e);
}

} // namespace Field::Systems
