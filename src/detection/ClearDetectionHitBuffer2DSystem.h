#pragma once
// First in the detector group: empties every hit buffer, so a buffer holds one frame's hits.
#include "detection/DetectorSystemGroup.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"

namespace Detection::Systems {

class ClearDetectionHitBuffer2DSystem : public ECS::SystemBase {
    ECS_SYSTEM(ClearDetectionHitBuffer2DSystem, ECS::SystemBase,
               "Detection.Systems.ClearDetectionHitBuffer2DSystem");
    ECS_PLACEMENT(ECS::InGroup<DetectorSystemGroup>().First());

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EntityQuery _hitBuffers;
};

} // namespace Detection::Systems
