#pragma once
// The registry of scene-object transforms that the synchronisation systems
// move in parallel. Slot i holds one transform and the entity it belongs to;
// released slots are recycled (smallest first) so the arrays do not grow with
// every spawn and despawn. The system never updates: it only owns the registry.
#include "engine/ecs/Entity.h"
#include "engine/ecs/JobHandle.h"
#include "engine/ecs/SystemBase.h"

#include <functional>
#include <span>
#include <vector>

namespace Engine {
class Transform;
}

namespace EntitiesExt {

class TransformContainer : public ECS::SystemBase {
    ECS_SYSTEM(TransformContainer, ECS::SystemBase, "EntitiesExt.TransformContainer");

    static constexpr int InitialCapacity = 128;

    TransformContainer();

    // Registers transform for entity; returns its slot.
    int AddTransform(Engine::Transform* transform, ECS::Entity entity);
    // Frees the slot for reuse; it keeps its old transform and entity until then.
    void ReleaseTransform(int slot);
    Engine::Transform* GetTransformAt(int slot) const;
    ECS::Entity GetEntityAt(int slot) const;

    // The registered transforms; index i is slot i.
    std::span<Engine::Transform* const> RefArray() const { return _refArray; }
    // A copy of the slot entities, aligned with RefArray, written into out (reused storage).
    void CopyAlignedEntities(std::vector<ECS::Entity>& out) const {
        out.assign(_refEntities.begin(), _refEntities.end());
    }
    int Length() const { return static_cast<int>(_refArray.size()); }
    int FreeCount() const { return static_cast<int>(_freeIds.size()); }
    // A released slot's transform may already be gone: nothing may touch it.
    bool IsReleased(int slot) const { return _released[static_cast<std::size_t>(slot)] != 0; }

protected:
    void OnCreate() override { Enabled = false; }

private:
    std::vector<Engine::Transform*> _refArray;
    std::vector<ECS::Entity> _refEntities;
    std::vector<int> _freeIds; // min-heap of released slots
    std::vector<unsigned char> _released;
};

// A frame's snapshot of the registry, grouped by hierarchy root so a parallel
// job can touch every transform of one hierarchy from a single task: the world
// pose cache of a hierarchy is then never read and refreshed by two threads.
class TransformSyncPlan {
public:
    struct Item {
        int Slot;
        Engine::Transform* Transform;
        ECS::Entity Entity;
    };

    // Takes the registry's current slots (storage is reused between frames).
    void Build(const TransformContainer& container);
    // Schedules fn(item) for every slot, one task per hierarchy, in slot order
    // within a hierarchy. The plan must stay alive until the job completes.
    template <class F> ECS::JobHandle Schedule(F fn, ECS::JobHandle dependsOn);

    std::span<const Item> Items() const { return _items; }

private:
    std::vector<Item> _items;      // sorted by (root group, slot)
    std::vector<int> _groupStarts; // index into _items of each hierarchy's first item, plus the end
    std::vector<std::pair<const Engine::Transform*, int>> _keys;
};

} // namespace EntitiesExt

#include "engine/ecs/JobScheduler.h"

namespace EntitiesExt {

template <class F> ECS::JobHandle TransformSyncPlan::Schedule(F fn, ECS::JobHandle dependsOn) {
    const int groups = static_cast<int>(_groupStarts.size()) - 1;
    if (groups <= 0) return dependsOn;
    // Copying one hierarchy's transforms takes a fraction of a microsecond: only
    // a few hundred of them are worth waking a worker for.
    constexpr int HierarchiesPerTask = 256;
    return ECS::Jobs::ParallelFor(
        groups, HierarchiesPerTask,
        [this, fn](int g) {
            for (int i = _groupStarts[g]; i < _groupStarts[g + 1]; ++i)
                fn(_items[static_cast<std::size_t>(i)]);
        },
        dependsOn);
}

} // namespace EntitiesExt
