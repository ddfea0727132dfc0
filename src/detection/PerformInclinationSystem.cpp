/*
 * Turns detector hits into leaning plants by chaining four jobs, each waiting for the one before:
 * drop, enable, perform and reset. Component additions and removals are only recorded in the
 * command buffer, so the perform job still sees the marks left by earlier playback, and a hit
 * recorded now bends its plant in a later update. Poses, by contrast, are written straight into
 * TRSData. The last three jobs draw their sort keys from one plain counter, which is why they must
 * not overlap.
 */
#include "detection/PerformInclinationSystem.h"

#include "detection/DetectionHit2D.h"
#include "engine/ecs/EndSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "field/components/InclinationData.h"
#include "field/components/InclinatorData.h"
#include "field/components/PerformingInclinationData.h"
#include "field/components/UpdateInstancedRendererTRS_Tag.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Position2D.h"
#include "world/hybrid_transformations/TRSData.h"

#include <glm/gtc/quaternion.hpp>

#include <climits>
#include <cmath>

namespace Field::Systems {

using Detection::Components::DetectionHit2D;
using Detection::Components::ExitDetectionHit2D;
using HybridTransformations::Position;
using HybridTransformations::Position2D;
using HybridTransformations::TRSData;

namespace {

// The drops of the previous frame's data sort before every addition of this frame.
constexpr int RemovalKeyBase = INT_MIN / 2;

// The rotation fills the upper 3x3 part and the translation the fourth column, since glm stores
// matrices by column. No scale is applied.
glm::mat4 Pose(const glm::mat3& rotation, glm::vec3 translation) {
    glm::mat4 m(rotation);
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

} // namespace

// Builds the whole rotation from the direction of the hit and does not combine it with
// kind.InitialRotation; only UprightPose uses that one.
glm::mat4 PerformInclinationSystem::BentPose(glm::vec3 plantPosition, glm::vec2 plantPosition2D,
                                             const InclinationData& kind,
                                             const PerformingInclinationData& data) {
    const glm::vec2 toPlant = plantPosition2D - data.FromPosition;
    const float d = std::sqrt(toPlant.x * toPlant.x + toPlant.y * toPlant.y);
    // The bend is strongest at the hit centre and fades linearly with distance, with Bias added on
    // top. With Bias 0.2 and an extent of 4, a plant at distance 1 gets 0.2 + 0.75 = 0.95, and one
    // at distance 4 gets 0.2. Beyond that the sum can turn negative and is clamped to 0.
    float t = kind.Bias + (1.0f - d / data.LargestExtentLength);
    // Zero distance with a zero extent gives 0/0. NaN fails both range comparisons, so it needs
    // its own test and counts as a full bend.
    if (t > 1.0f || std::isnan(t)) t = 1.0f;
    if (t < 0.0f) t = 0.0f;
    // cross(up, D) with up = (0, 1, 0) and D = (dx, 0, dz): the axis that tips up toward D.
    const glm::vec3 cross{toPlant.y, 0.0f, -toPlant.x};
    const float lengthSq = cross.x * cross.x + cross.z * cross.z;
    glm::mat3 rotation(1.0f);
    // A plant exactly at the hit centre has no direction to lean in, and normalising the axis
    // would divide by zero. It keeps the identity rotation.
    if (lengthSq > 1.1754944e-38f) {
        const glm::vec3 axis = cross / std::sqrt(lengthSq);
        // MaxAngle is in degrees, and a quaternion is built from half the angle, in radians.
        // MaxAngle 60 with t 0.75 leans the plant by 45 degrees.
        const float half = kind.MaxAngle * t * 0.5f * 0.017453292f;
        const float s = std::sin(half);
        rotation = glm::mat3_cast(glm::quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s));
    }
    return Pose(rotation, plantPosition);
}

glm::mat4 PerformInclinationSystem::UprightPose(glm::vec3 plantPosition, const InclinationData& kind) {
    return Pose(glm::mat3_cast(kind.InitialRotation), plantPosition);
}

void PerformInclinationSystem::OnCreate() {
    _ecbSystem = GetWorld().GetOrCreateSystem<ECS::EndSimulationEntityCommandBufferSystem>();
    _enableInclinators =
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<InclinatorData, DetectionHit2D>());
    _resetInclinators =
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<InclinatorData, ExitDetectionHit2D>());
    _bentPlants =
        GetEntityQuery(ECS::EntityQueryBuilder()
                           .WithAll<TRSData>()
                           .WithAllRO<Position, Position2D, InclinationData, PerformingInclinationData>());
    // Wider than _bentPlants on purpose: the mark is dropped from each entity that has it, even
    // one lacking a pose or a position.
    _performing = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<PerformingInclinationData>());
}

void PerformInclinationSystem::OnUpdate() {
    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    const ECS::EntityCommandBuffer::ParallelWriter writer = ecb.AsParallelWriter();
    ECS::EntityManager& em = GetEntityManager();
    // Made directly: asking the manager would wait for the jobs these are chained after.
    const ECS::ComponentLookup<InclinationData> inclination(&em, true);
    const ECS::ComponentLookup<Position> positions(&em, true);
    const ECS::ComponentLookup<TRSData> poses(&em, false);
    // The jobs get a pointer rather than a copy, so that each carries on counting where the one
    // before stopped.
    _sortKey = 0;
    int* key = &_sortKey;

    const ECS::JobHandle drop = _performing.Schedule(
        [writer](ECS::Entity e, int index) {
            // Removal keys stay far below the additions, which start at 0: index 5 gives
            // -1073741819. In the other order, a plant hit in two successive frames would lose its
            // new mark.
            writer.RemoveComponent<PerformingInclinationData>(RemovalKeyBase + index, e);
        },
        Dependency);

    const ECS::JobHandle enable = _enableInclinators.Schedule(
        [writer, inclination, key](const InclinatorData& inclinator,
                                   ECS::DynamicBuffer<DetectionHit2D> hits) {
            for (const DetectionHit2D& hit : hits) {
                // Hits can also name entities that do not bend, and those are skipped.
                if (!inclination.HasComponent(hit.Entity)) continue;
                writer.AddComponent(
                    *key, hit.Entity,
                    PerformingInclinationData{inclinator.LargestExtentLength, hit.DetectorPos});
                ++*key;
            }
        },
        drop);

    const ECS::JobHandle perform = _bentPlants.Schedule(
        [writer, key](ECS::Entity e, TRSData& pose, const Position& position, const Position2D& position2D,
                      const InclinationData& kind, const PerformingInclinationData& data) {
            // The pose is rewritten in place, while the tag has to go through the buffer because
            // adding a component is a structural change.
            pose.Value = BentPose(position.Value, position2D.Value, kind, data);
            writer.AddComponent<UpdateInstancedRendererTRS_Tag>(*key, e);
            ++*key;
        },
        enable);

    // Only the reset writes plant poses by entity; no other job touches them meanwhile.
    const ECS::JobHandle reset = _resetInclinators.Schedule(
        [writer, inclination, positions, poses, key](const InclinatorData&,
                                                     ECS::DynamicBuffer<ExitDetectionHit2D> exits) {
            for (const ExitDetectionHit2D& exit : exits) {
                const ECS::Entity e = exit.Data.Entity;
                InclinationData kind;
                Position position;
                if (!inclination.TryGetComponent(e, kind) || !positions.TryGetComponent(e, position))
                    continue;
                // An entity without TRSData has no pose to restore, so it is not tagged either.
                if (!poses.TrySet(e, TRSData{UprightPose(position.Value, kind)})) continue;
                writer.AddComponent<UpdateInstancedRendererTRS_Tag>(*key, e);
                ++*key;
            }
        },
        perform);

    // Makes the playback wait for the whole chain; otherwise the buffer could be read while the
    // jobs are still recording into it.
    _ecbSystem->AddJobHandleForProducer(reset);
    Dependency = reset;
}

} // namespace Field::Systems
