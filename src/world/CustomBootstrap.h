#pragma once
// Builds the game's entity world: every registered system type is created and
// hung into the group its class asks for, and the simulation group is sorted,
// so each frame runs in one fixed, declared order.
#include "engine/ecs/SystemPlacement.h"
#include "engine/ecs/World.h"

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace ECS {
class ComponentSystemGroup;
struct SystemTypeInfo;
} // namespace ECS

namespace EntitiesExt {

// Start-up stops with this for a system type or placement the world cannot honour.
class BootstrapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Start-up stops with this when a system of the game cannot be created: the
// message names the system and says what its creation threw.
class SystemCreationError : public BootstrapError {
public:
    SystemCreationError(std::string systemName, const std::string& reason);
    // The first system that could not be created.
    const std::string& SystemName() const { return _systemName; }

private:
    std::string _systemName;
};

class CustomBootstrap {
public:
    using TypeSet = std::unordered_set<ECS::SystemTypeId>;

    // Builds the default world named defaultWorldName and returns true (the
    // engine must not build its own). Hooks the world into the running app
    // loop, when there is one, in its simulation phase. A world that cannot be
    // built whole is not kept: the BootstrapError goes to the caller.
    static bool Initialize(const std::string& defaultWorldName);

    // The engine groups and systems the game leaves out of its world.
    static TypeSet CompileExcludeGroupTypes();
    // Creates and places the given system types in world. Throws
    // SystemCreationError when one of them cannot be created.
    static void AddSystemToRootLevelSystemGroups(ECS::World& world,
                                                 const std::vector<const ECS::SystemTypeInfo*>& systemTypes,
                                                 const TypeSet& excludedTypes);
    // The group a placement names; none when it is excluded or missing.
    static ECS::ComponentSystemGroup* FindGroup(ECS::World& world, const ECS::SystemTypeInfo& systemType,
                                                const ECS::SystemPlacement* placement,
                                                const TypeSet& excludedTypes);
    // Creates one unmanaged system struct and places it like a managed one;
    // throws SystemCreationError when it cannot be created.
    static void ProcessUnmanagedGroup(const ECS::SystemTypeInfo& type, ECS::World& world,
                                      ECS::ComponentSystemGroup& simulationGroup,
                                      const TypeSet& excludedTypes);

    // Destroys the default world built by Initialize (shutdown and tests).
    static void DisposeDefaultWorld();
};

// Entry point the start-up calls before the first scene loads.
class AutomaticCustomWorldBootstrap {
public:
    static constexpr const char* DefaultWorldName = "Custom Default World";
    static void Initialize();
};

} // namespace EntitiesExt
