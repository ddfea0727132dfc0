#include "engine/ecs/EntityCommandBufferSystem.h"

#include "engine/ecs/World.h"

namespace ECS {

EntityCommandBuffer& EntityCommandBufferSystem::CreateCommandBuffer() {
    EntityCommandBuffer* buffer;
    if (_free.empty()) {
        _all.push_back(std::make_unique<EntityCommandBuffer>());
        buffer = _all.back().get();
        // Every buffer may be pending, playing or free at once; the pending and playing lists
        // trade places each update, so each keeps room for all of them.
        _free.reserve(_all.size());
        _pending.reserve(_all.size());
        _playing.reserve(_all.size());
    } else {
        buffer = _free.back();
        _free.pop_back();
    }
    _pending.push_back(buffer);
    return *buffer;
}

void EntityCommandBufferSystem::AddJobHandleForProducer(JobHandle producer) {
    _producers = JobHandle::CombineDependencies(_producers, producer);
}

void EntityCommandBufferSystem::OnUpdate() {
    Dependency.Complete();
    const JobHandle producers = _producers;
    _producers = {};
    producers.Complete();
    // Buffers created while playing back (a standing buffer renewed at once) wait for the next update.
    _playing.swap(_pending);
    // A destructor does the recycling so that the buffers return to the pool even when Playback
    // throws partway; those not yet reached are then dropped unplayed.
    struct Recycle {
        EntityCommandBufferSystem& S;
        ~Recycle() {
            for (EntityCommandBuffer* b : S._playing) {
                b->Clear();
                S._free.push_back(b);
            }
            S._playing.clear();
        }
    } recycle{*this};
    EntityManager& em = GetEntityManager();
    for (EntityCommandBuffer* b : _playing)
        b->Playback(em);
}

void EntityCommandBufferSystem::ReserveRecordedBuffers(std::size_t slots, std::size_t bytes) {
    for (const auto& b : _all)
        b->ReserveRecordedBuffers(slots, bytes);
}

void EntityCommandBufferSystem::OnDestroy() {
    for (EntityCommandBuffer* b : _pending) {
        b->Clear();
        _free.push_back(b);
    }
    _pending.clear();
}

} // namespace ECS
