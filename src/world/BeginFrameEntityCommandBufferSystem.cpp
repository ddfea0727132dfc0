#include "world/BeginFrameEntityCommandBufferSystem.h"

namespace EntitiesExt {

void BeginFrameEntityCommandBufferSystem::OnCreate() {
    ECS::EntityCommandBufferSystem::OnCreate();
    _ecb = &CreateCommandBuffer();
}

void BeginFrameEntityCommandBufferSystem::OnUpdate() {
    // A throwing playback must still leave a valid standing buffer behind.
    struct Renew {
        BeginFrameEntityCommandBufferSystem& S;
        ~Renew() { S._ecb = &S.CreateCommandBuffer(); }
    } renew{*this};
    ECS::EntityCommandBufferSystem::OnUpdate();
}

} // namespace EntitiesExt
