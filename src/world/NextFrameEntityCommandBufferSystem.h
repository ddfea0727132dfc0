#pragma once
// Producer buffers created during a frame, played back at the start of the
// next frame, before the standing begin-frame buffer.
#include "engine/ecs/EntityCommandBufferSystem.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"

namespace EntitiesExt {

class NextFrameEntityCommandBufferSystem : public ECS::EntityCommandBufferSystem {
    ECS_SYSTEM(NextFrameEntityCommandBufferSystem, ECS::EntityCommandBufferSystem,
               "EntitiesExt.NextFrameEntityCommandBufferSystem");
    ECS_PLACEMENT(ECS::InGroup<BeginFrameGroup>().Before<BeginFrameEntityCommandBufferSystem>());
};

} // namespace EntitiesExt
