#pragma once
// The standing command buffer for scene-object code. ECB can be recorded into
// at any moment on the main thread; it is played back at the start of the next
// frame and replaced by a fresh one at once.
#include "engine/ecs/EntityCommandBufferSystem.h"
#include "world/BeginFrameGroup.h"

namespace EntitiesExt {

class BeginFrameEntityCommandBufferSystem : public ECS::EntityCommandBufferSystem {
    ECS_SYSTEM(BeginFrameEntityCommandBufferSystem, ECS::EntityCommandBufferSystem,
               "EntitiesExt.BeginFrameEntityCommandBufferSystem");
    ECS_PLACEMENT(ECS::InGroup<BeginFrameGroup>());

    // The buffer that the next playback plays.
    ECS::EntityCommandBuffer& ECB() const { return *_ecb; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EntityCommandBuffer* _ecb = nullptr;
};

} // namespace EntitiesExt
