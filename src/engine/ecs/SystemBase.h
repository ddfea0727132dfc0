#pragma once
// Systems: per-frame work over entities, driven by the groups of a world.
//
//   class MoveSystem : public ECS::SystemBase {
//       ECS_SYSTEM(MoveSystem, ECS::SystemBase, "Game.MoveSystem");
//       ECS_PLACEMENT(ECS::InGroup<SomeGroup>().After<OtherSystem>());
//   protected:
//       void OnCreate() override { _query = GetEntityQuery(ECS::EntityQueryBuilder().WithAll<Position>()); }
//       void OnUpdate() override { Dependency = _query.ScheduleParallel([](Position& p) { ... }, Dependency);
//       }
//   };
//
// A system updates while Enabled and, unless AlwaysUpdate is set, only while one
// of the queries it created with GetEntityQuery matches something (a system with
// no queries always updates). Jobs a system schedules go into Dependency: the
// world chains every system's Dependency into the next one's, so jobs of later
// systems run after those of earlier ones, and completes them all after the frame.
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/JobHandle.h"
#include "engine/ecs/SystemPlacement.h"

#include <string_view>
#include <vector>

namespace ECS {

class World;
class EntityManager;
struct SystemTypeInfo;

class SystemBase {
public:
    // Root of the class declarations read by the system type registry.
    using EcsSelf = SystemBase;
    using EcsBase = void;
    static constexpr std::string_view EcsSystemName = "ECS.SystemBase";
    static constexpr bool EcsAutoCreate = false;
    static constexpr bool EcsAbstract = true;
    static SystemPlacement EcsPlacement() { return {}; }

    SystemBase() = default;
    virtual ~SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;

    // Switched off systems (and groups, with all they hold) do not update.
    bool Enabled = true;
    // Update every frame even when no query matches.
    bool AlwaysUpdate = false;
    // Jobs of this system; starts each update as the previous system's handle.
    JobHandle Dependency;

    World& GetWorld() const { return *_world; }
    EntityManager& GetEntityManager() const;
    const SystemTypeInfo& GetTypeInfo() const { return *_typeInfo; }
    // The fully qualified registered name.
    std::string_view Name() const;
    bool IsGroup() const { return _isGroup; }
    // Seconds of the current world update.
    float DeltaTime() const;

    // Creates (or shares) a query and counts it for the update gate.
    EntityQuery GetEntityQuery(const EntityQueryDesc& desc);
    const std::vector<EntityQuery>& Queries() const { return _queries; }
    // Whether Update would run OnUpdate now.
    bool ShouldRunSystem() const;

    // Runs one update if the system should run; called by its group.
    void Update();

protected:
    virtual void OnCreate() {}
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}
    // Called when the system starts updating after not updating, and the reverse.
    virtual void OnStartRunning() {}
    virtual void OnStopRunning() {}

private:
    friend class World;
    friend class ComponentSystemGroup;
    World* _world = nullptr;
    const SystemTypeInfo* _typeInfo = nullptr;
    std::vector<EntityQuery> _queries;
    bool _isGroup = false;
    bool _running = false;
};

// What an unmanaged system sees of itself: its host system.
using SystemState = SystemBase;

// Base of "unmanaged struct" systems: plain structs with OnCreate/OnUpdate/
// OnDestroy taking the SystemState; the world keeps each in a host system.
struct ISystem {
    using EcsSelf = ISystem;
    using EcsBase = void;
    static constexpr std::string_view EcsSystemName = "ECS.ISystem";
    static constexpr bool EcsAutoCreate = false;
    static constexpr bool EcsAbstract = true;
    static SystemPlacement EcsPlacement() { return {}; }
    void OnCreate(SystemState&) {}
    void OnUpdate(SystemState&) {}
    void OnDestroy(SystemState&) {}
};

// Hosts an unmanaged system struct inside the world's system tree.
template <class T> class UnmanagedSystemHost final : public SystemBase {
public:
    T Data{};

protected:
    void OnCreate() override { Data.OnCreate(*this); }
    void OnUpdate() override { Data.OnUpdate(*this); }
    void OnDestroy() override { Data.OnDestroy(*this); }
};

} // namespace ECS
