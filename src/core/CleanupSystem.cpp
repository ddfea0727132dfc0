/*
 * A signal arms a frame countdown and switches the system on; the update that finds the countdown
 * at zero cleans up and switches it off. The plant query is resolved by type name at creation or,
 * if the type is still unknown, at the cleanup itself.
 */
#include "core/CleanupSystem.h"

#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/ecs/ComponentType.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/TypeHash.h"
#include "engine/ecs/World.h"
#include "engine/scene/ObjectPooler.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"

namespace Core {

void CleanupSystem::OnCreate() {
    ResolveHarvestableQuery();
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>();
    _sub = Hub::Cleanup.Subscribe([this] { DelayedCleanup(); });
    Enabled = false;
}

void CleanupSystem::OnDestroy() {
    _sub.Dispose();
}

void CleanupSystem::DelayedCleanup() {
    _frameLeft = FrameDelay;
    Enabled = true;
}

void CleanupSystem::OnUpdate() {
    // With FrameDelay at 1, the first update after arming only lowers the count from 1 to 0; the
    // second runs the cleanup. Arming again restarts the count.
    if (_frameLeft > 0) {
        --_frameLeft;
        return;
    }
    RunCleanup();
}

bool CleanupSystem::ResolveHarvestableQuery() {
    if (_harvestableQuery.IsValid()) return true;
    const ECS::TypeInfo* info = ECS::TypeRegistry::Instance().FindByHash(ECS::Fnv1a64(HarvestableTypeName));
    if (info == nullptr) return false;
    ECS::EntityQueryDesc desc;
    desc.All.push_back(ECS::ComponentType{info->Index, ECS::AccessMode::ReadOnly});
    _harvestableQuery = GetEntityManager().CreateEntityQuery(desc);
    return true;
}

void CleanupSystem::RunCleanup() {
    ++_cleanups;
    // An unregistered plant type skips only this entity step; the pool and the assets are still
    // handled.
    if (ResolveHarvestableQuery() && _ecbSystem != nullptr) {
        ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
        _harvestableQuery.ToEntityArray(_entities);
        for (ECS::Entity e : _entities)
            ecb.DestroyEntity(e);
        _entities.clear();
    }
    if (_pooler != nullptr) {
        _pooler->ForceReturnAutoPooled();
        _pooler->DestroyUnused();
    }
    if (Engine::AppLoop* loop = Engine::AppLoop::Current()) loop->App().UnloadUnusedAssets();
    Enabled = false;
}

} // namespace Core
