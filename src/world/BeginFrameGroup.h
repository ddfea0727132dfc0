#pragma once
// The very start of the frame: deferred changes of the previous frame are played back here.
#include "world/BeforeSimulationGroup.h"

namespace EntitiesExt {

class BeginFrameGroup : public ECS::ComponentSystemGroup {
    ECS_SYSTEM(BeginFrameGroup, ECS::ComponentSystemGroup, "EntitiesExt.BeginFrameGroup");
    ECS_PLACEMENT(ECS::InGroup<BeforeSimulationGroup>().First());
};

} // namespace EntitiesExt
