#pragma once
// A world: one entity manager plus the systems that run over it. Systems are
// created by type (each at most once per world) and hang in groups under the
// root simulation group, which Update() runs once per frame.
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/SystemBase.h"
#include "engine/ecs/SystemTypeRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace ECS {

class ComponentSystemGroup;

enum class WorldFlags : std::uint32_t {
    None = 0,
    Game = 1u << 0,
    Simulation = 1u << 1,
    Editor = 1u << 2,
};
constexpr WorldFlags operator|(WorldFlags a, WorldFlags b) {
    return WorldFlags(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool HasFlag(WorldFlags set, WorldFlags f) {
    return (std::uint32_t(set) & std::uint32_t(f)) != 0;
}

// Time handed to systems for one world update.
struct WorldTime {
    float DeltaTime = 1.0f / 60.0f;
    double ElapsedTime = 0.0;
};

class World {
public:
    explicit World(std::string name, WorldFlags flags = WorldFlags::Game | WorldFlags::Simulation);
    // Completes jobs, then destroys systems in reverse creation order.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& Name() const { return _name; }
    WorldFlags Flags() const { return _flags; }
    EntityManager& GetEntityManager() { return *_entityManager; }
    const EntityManager& GetEntityManager() const { return *_entityManager; }

    // The world's T, created (with OnCreate) on first request. For an unmanaged
    // ISystem struct, returns the struct kept by its host system.
    template <class T> T* GetOrCreateSystem();
    template <class T> T* GetExistingSystem() const;
    SystemBase* GetOrCreateSystem(const SystemTypeInfo& type);
    SystemBase* GetExistingSystem(SystemTypeId id) const;
    // One system CreateSystems left out, and what its creation threw.
    struct CreationFailure {
        std::string SystemName;
        std::string Message;
    };
    // Constructs all, then runs each OnCreate; a system whose creation throws is
    // logged, left out (and added to failures when given), and the others go on.
    // Returns the created ones in order.
    std::vector<SystemBase*> CreateSystems(std::span<const SystemTypeInfo* const> types,
                                           std::vector<CreationFailure>* failures = nullptr);
    void DestroySystem(SystemBase* system);
    // Every system in creation order.
    const std::vector<SystemBase*>& Systems() const { return _systemOrder; }

    // The group Update() runs: the world's simulation group when it exists.
    ComponentSystemGroup* RootGroup() const;
    // Runs the root group once, then completes the frame's jobs.
    void Update();
    void SetTime(float deltaTime, double elapsedTime) { _time = WorldTime{deltaTime, elapsedTime}; }
    const WorldTime& Time() const { return _time; }

    // One line per system of the root tree: name, indented two spaces per depth.
    std::string DescribeSystemTree() const;
    // fn(system, depth) over the root tree in update order.
    void VisitSystemTree(const std::function<void(const SystemBase&, int)>& fn) const;

    // The world scene objects use; set by whoever builds it, never owned.
    static World* DefaultGameObjectInjectionWorld;
    // Forgets the default world (tests).
    static void ResetDefaultWorld() { DefaultGameObjectInjectionWorld = nullptr; }

private:
    friend class SystemBase;
    SystemBase* Construct(const SystemTypeInfo& type);
    void Forget(SystemBase* system);

    std::string _name;
    WorldFlags _flags;
    std::unique_ptr<EntityManager> _entityManager;
    std::vector<std::unique_ptr<SystemBase>> _owned;
    std::vector<SystemBase*> _systemOrder;
    std::unordered_map<SystemTypeId, SystemBase*> _byType;
    WorldTime _time;
    JobHandle _frameDependency;
};

template <class T> T* World::GetOrCreateSystem() {
    SystemBase* s = GetOrCreateSystem(SystemTypeRegistry::Instance().Register<T>());
    if constexpr (std::is_base_of_v<SystemBase, T>)
        return static_cast<T*>(s);
    else
        return &static_cast<UnmanagedSystemHost<T>*>(s)->Data;
}

template <class T> T* World::GetExistingSystem() const {
    SystemBase* s = GetExistingSystem(SystemTypeIdOf<T>());
    if (s == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<SystemBase, T>)
        return static_cast<T*>(s);
    else
        return &static_cast<UnmanagedSystemHost<T>*>(s)->Data;
}

} // namespace ECS
