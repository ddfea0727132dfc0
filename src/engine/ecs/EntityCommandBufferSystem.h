#pragma once
// A fixed point in the frame where deferred changes are applied. Producers ask
// for a buffer during the frame; when the system updates it waits for the
// producer jobs registered with it, then plays the buffers back in the order
// they were created. Buffers are pooled: a reference from CreateCommandBuffer
// is valid until this system's next update.
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/SystemBase.h"

#include <memory>
#include <vector>

namespace ECS {

class EntityCommandBufferSystem : public SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(EntityCommandBufferSystem, SystemBase, "ECS.EntityCommandBufferSystem");

    // A buffer played back at this system's next update.
    EntityCommandBuffer& CreateCommandBuffer();
    // A job recording into one of this system's buffers; completed before playback.
    void AddJobHandleForProducer(JobHandle producer);
    // Sizes every buffer of this system for slots recorded buffer contents of bytes bytes each,
    // so frames that record that many allocate nothing.
    void ReserveRecordedBuffers(std::size_t slots, std::size_t bytes);
    int PendingBufferCount() const { return static_cast<int>(_pending.size()); }

protected:
    // Only concrete command-buffer systems are created.
    EntityCommandBufferSystem() { AlwaysUpdate = true; }
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::vector<std::unique_ptr<EntityCommandBuffer>> _all;
    std::vector<EntityCommandBuffer*> _free;
    std::vector<EntityCommandBuffer*> _pending;
    std::vector<EntityCommandBuffer*> _playing;
    JobHandle _producers;
};

} // namespace ECS
