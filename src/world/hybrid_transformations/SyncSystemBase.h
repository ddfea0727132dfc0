#pragma once
// Base of the systems that copy transform values between scene objects and
// their entities: one parallel job per system and frame over the transform
// registry, one task per hierarchy. Per-entity lookups skip slots whose entity
// is gone or lacks the tag, so released slots are harmless.
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/SystemBase.h"
#include "world/TransformContainer.h"

namespace HybridTransformations {

class SyncSystemBase : public ECS::SystemBase {
    ECS_SYSTEM(SyncSystemBase, ECS::SystemBase, "HybridTransformations.SyncSystemBase");

    // The world's registry, fetched or created with the system.
    EntitiesExt::TransformContainer* TransformContainer = nullptr;
    std::span<Engine::Transform* const> TransformArray() const { return TransformContainer->RefArray(); }

protected:
    SyncSystemBase() = default;
    void OnCreate() override;

    // Snapshots the registry and schedules fn(entity, transform) for every live slot.
    template <class F> void ScheduleOverTransforms(F fn) {
        _plan.Build(*TransformContainer);
        Dependency = _plan.Schedule(
            [fn](const EntitiesExt::TransformSyncPlan::Item& item) { fn(item.Entity, *item.Transform); },
            Dependency);
    }

    // The gate query of a system writing Value back to transforms tagged with Tag.
    template <class Tag, class Value> void CreateWriteBackQuery() {
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<Tag, Value>());
    }
    // apply(transform, value) for every slot whose entity has Tag and Value.
    template <class Tag, class Value, class Apply> void ScheduleWriteBack(Apply apply) {
        auto& em = GetEntityManager();
        auto tags = em.GetComponentLookup<Tag>(true);
        auto values = em.GetComponentLookup<Value>(true);
        ScheduleOverTransforms([=](ECS::Entity e, Engine::Transform& t) {
            Value v;
            if (tags.HasComponent(e) && values.TryGetComponent(e, v)) apply(t, v);
        });
    }

private:
    EntitiesExt::TransformSyncPlan _plan;
};

} // namespace HybridTransformations
