#pragma once
// Plants bend away from the inclinators of a harvester and stand up again once it has passed.
// It lives beside the detectors because it reads their hit buffers; it belongs to the field and
// keeps the field's name. It only runs while a match is played; the game flow switches it with
// the match.
//
// Each frame: the plants an inclinator hit get PerformingInclinationData (the inclinator's reach
// and the centre of the shape that hit them); every plant that carries it from the previous frame
// is bent away from that centre; every plant that left an inclinator gets its authored pose back;
// and everyone's PerformingInclinationData of the previous frame is dropped. The drops play back
// before the additions, so at the end of a frame a plant carries the data exactly when some
// inclinator hit it in that frame (the last hit played back wins), and the next frame bends it.
#include "core/IInGameSystem.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ECS {
class EndSimulationEntityCommandBufferSystem;
}

namespace Field {
struct InclinationData;
struct PerformingInclinationData;
} // namespace Field

namespace Field::Systems {

class PerformInclinationSystem : public ECS::SystemBase, public Core::IInGameSystem {
    ECS_SYSTEM(PerformInclinationSystem, ECS::SystemBase, "Field.Systems.PerformInclinationSystem");
    // Directly in the simulation group: after the detectors, before the after-simulation group.
    ECS_PLACEMENT(ECS::InRootGroup());

    // The bent pose of a plant at plantPosition (world) hit from the shape centre in data.
    static glm::mat4 BentPose(glm::vec3 plantPosition, glm::vec2 plantPosition2D, const InclinationData& kind,
                              const PerformingInclinationData& data);
    // The authored pose: the plant's initial rotation at its position, unit scale.
    static glm::mat4 UprightPose(glm::vec3 plantPosition, const InclinationData& kind);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EndSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    ECS::EntityQuery _enableInclinators; // InclinatorData, DetectionHit2D
    ECS::EntityQuery _resetInclinators;  // InclinatorData, ExitDetectionHit2D
    ECS::EntityQuery _bentPlants;        // the plants the perform job bends
    ECS::EntityQuery _performing;        // every entity with PerformingInclinationData
    // Sort keys of the jobs' commands: the jobs run one after another and draw from it in turn,
    // so playback follows the order in which the jobs recorded.
    int _sortKey = 0;
};

} // namespace Field::Systems
