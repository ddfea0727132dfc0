#pragma once
// Last in the detector group: for every detector that keeps entry and exit buffers, lists the hits
// of the previous detection whose entity is no longer hit (exits) and keeps this frame's hits as
// the entries. Detectors without those buffers are detected but never filtered.
#include "detection/DetectorSystemGroup.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"

#include <vector>

namespace Detection::Systems {

class FilterEntryExitHits2DSystem : public ECS::SystemBase {
    ECS_SYSTEM(FilterEntryExitHits2DSystem, ECS::SystemBase, "Detection.Systems.FilterEntryExitHits2DSystem");
    ECS_PLACEMENT(ECS::InGroup<DetectorSystemGroup>().Last());

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EntityQuery _detectors;
    // The single filter job's scratch, kept so a warm frame allocates nothing.
    std::vector<ECS::Entity> _scratch;
};

} // namespace Detection::Systems
