/*
 * Builds the default entity world, fills its groups with systems and drives it from the app loop.
 * Initialize disposes of an earlier world, gathers the auto-created system types and hands them to
 * AddSystemToRootLevelSystemGroups, which creates the systems and hangs them into groups through
 * Place and FindGroup. The world, the loop and the handler id live in one static slot that
 * Initialize fills and DisposeDefaultWorld empties. An exception while the systems are created or
 * placed tears the world down before it reaches the caller.
 */
#include "world/CustomBootstrap.h"

#include "engine/app/AppLoop.h"
#include "engine/app/Log.h"
#include "engine/ecs/ComponentSystemGroup.h"
#include "engine/ecs/EngineSystemGroups.h"
#include "engine/ecs/SimulationSystemGroup.h"
#include "engine/ecs/SystemTypeRegistry.h"
#include "world/ArchetypeLookup.h"

#include <memory>
#include <utility>

namespace EntitiesExt {

namespace {

// The default world and its hook into the app loop, owned here.
struct DefaultWorldSlot {
    std::unique_ptr<ECS::World> World;
    // Loop and Handler are set and cleared together; null and 0 mean that the world is not hooked
    // into a loop.
    Engine::AppLoop* Loop = nullptr;
    Engine::PhaseHandlerId Handler = 0;
};
DefaultWorldSlot& Slot() {
    static DefaultWorldSlot slot;
    return slot;
}

bool IsRootGroup(const ECS::SystemTypeInfo& t) {
    return t.Id == ECS::SystemTypeIdOf<ECS::SimulationSystemGroup>() ||
           t.Id == ECS::SystemTypeIdOf<ECS::InitializationSystemGroup>() ||
           t.Id == ECS::SystemTypeIdOf<ECS::PresentationSystemGroup>();
}

// Looks at the direct target only. A system whose group itself sits in an excluded group passes
// here, and FindGroup warns about it if that group was not created.
bool TargetsExcludedGroup(const ECS::SystemTypeInfo& t, const CustomBootstrap::TypeSet& excluded) {
    const ECS::SystemPlacement* p = t.EffectivePlacement();
    return p != nullptr && p->Group != nullptr && excluded.count(p->Group) != 0;
}

void Place(ECS::World& world, ECS::SystemBase& system, ECS::ComponentSystemGroup& simulationGroup,
           const CustomBootstrap::TypeSet& excluded) {
    const ECS::SystemTypeInfo& type = system.GetTypeInfo();
    // Root groups belong to no other group. Without this check a simulation group that has no
    // placement would be added to its own update list.
    if (IsRootGroup(type)) return;
    const ECS::SystemPlacement* placement = type.EffectivePlacement();
    if (placement == nullptr) {
        simulationGroup.AddSystemToUpdateList(&system);
        return;
    }
    // A null group leaves the system created but in no update list; FindGroup has already warned
    // where that is unexpected.
    if (ECS::ComponentSystemGroup* group = CustomBootstrap::FindGroup(world, type, placement, excluded))
        group->AddSystemToUpdateList(&system);
}

} // namespace

SystemCreationError::SystemCreationError(std::string systemName, const std::string& reason)
    : BootstrapError("System " + systemName + " could not be created: " + reason),
      _systemName(std::move(systemName)) {}

bool CustomBootstrap::Initialize(const std::string& defaultWorldName) {
    // A repeated call replaces the world, and the old handler has to go before the slot is
    // overwritten.
    DisposeDefaultWorld();
    auto& slot = Slot();
    slot.World =
        std::make_unique<ECS::World>(defaultWorldName, ECS::WorldFlags::Game | ECS::WorldFlags::Simulation);
    ECS::World& world = *slot.World;
    // Set before any system is created, so that creation code which reaches for the default world,
    // as EntitiesBridge does, finds this one.
    ECS::World::DefaultGameObjectInjectionWorld = &world;

    std::vector<const ECS::SystemTypeInfo*> types;
    for (const ECS::SystemTypeInfo* t : ECS::SystemTypeRegistry::Instance().All())
        if (t->AutoCreate) types.push_back(t);
    try {
        AddSystemToRootLevelSystemGroups(world, types, CompileExcludeGroupTypes());
    } catch (...) {
        // Nothing may run on a world that lacks part of its frame.
        DisposeDefaultWorld();
        throw;
    }

    // Without a running loop the world is still built, but nothing here updates it.
    if (Engine::AppLoop* loop = Engine::AppLoop::Current()) {
        slot.Loop = loop;
        // The handler holds a plain reference to the world, so it must be removed before the slot
        // destroys that world. Time is set first so that the systems update with this frame's
        // values.
        slot.Handler = loop->AddHandler(Engine::FramePhase::Simulation, [loop, &world] {
            world.SetTime(loop->Time().DeltaTime, loop->Time().GameTime);
            world.Update();
        });
    }
    return true;
}

CustomBootstrap::TypeSet CustomBootstrap::CompileExcludeGroupTypes() {
    // The engine's other root groups and its own transform and fixed-step
    // groups: the game runs its whole frame in the simulation group.
    return TypeSet{
        ECS::SystemTypeIdOf<ECS::InitializationSystemGroup>(),
        ECS::SystemTypeIdOf<ECS::PresentationSystemGroup>(),
        ECS::SystemTypeIdOf<ECS::LateSimulationSystemGroup>(),
        ECS::SystemTypeIdOf<ECS::TransformSystemGroup>(),
        ECS::SystemTypeIdOf<ECS::FixedStepSimulationSystemGroup>(),
    };
}

void CustomBootstrap::AddSystemToRootLevelSystemGroups(
    ECS::World& world, const std::vector<const ECS::SystemTypeInfo*>& systemTypes,
    const TypeSet& excludedTypes) {
    // Fetched before the rest because it takes the systems without a placement, and FindGroup only
    // looks up an existing one.
    auto* simulationGroup = world.GetOrCreateSystem<ECS::SimulationSystemGroup>();

    std::vector<const ECS::SystemTypeInfo*> managed;
    std::vector<const ECS::SystemTypeInfo*> unmanaged;
    for (const ECS::SystemTypeInfo* t : systemTypes) {
        if (excludedTypes.count(t->Id) != 0 || TargetsExcludedGroup(*t, excludedTypes)) continue;
        // Tested before the kind, so an abstract type is skipped and cannot raise the error for a
        // bad type.
        if (t->IsAbstract()) continue;
        switch (t->Kind) {
        case ECS::SystemKind::Managed:
            managed.push_back(t);
            break;
        case ECS::SystemKind::Unmanaged:
            unmanaged.push_back(t);
            break;
        case ECS::SystemKind::Invalid:
            throw BootstrapError("Bad type");
        }
    }

    // The engine leaves out a system whose creation throws; the game's frame
    // needs every one of its systems, so start-up stops instead.
    std::vector<ECS::World::CreationFailure> failures;
    // The whole batch is created before anything is placed, so a system can name a group that
    // comes later in the list.
    const std::vector<ECS::SystemBase*> created = world.CreateSystems(managed, &failures);
    if (!failures.empty()) {
        // Failures A, B and C give A's own message followed by "(also failed: B C)"; the exception
        // carries A as the system name.
        std::string reason = failures.front().Message;
        if (failures.size() > 1) {
            reason += " (also failed:";
            for (std::size_t i = 1; i < failures.size(); ++i)
                reason += " " + failures[i].SystemName;
            reason += ")";
        }
        throw SystemCreationError(failures.front().SystemName, reason);
    }
    for (ECS::SystemBase* system : created)
        Place(world, *system, *simulationGroup, excludedTypes);
    // Unmanaged systems come after the managed ones, whose groups exist by now and can be found as
    // targets.
    for (const ECS::SystemTypeInfo* t : unmanaged)
        ProcessUnmanagedGroup(*t, world, *simulationGroup, excludedTypes);

    // Sorted once, when all the systems are in, because the order depends on the complete list.
    simulationGroup->SortSystems();
}

ECS::ComponentSystemGroup* CustomBootstrap::FindGroup(ECS::World& world,
                                                      const ECS::SystemTypeInfo& systemType,
                                                      const ECS::SystemPlacement* placement,
                                                      const TypeSet& excludedTypes) {
    if (placement == nullptr) return nullptr;
    auto& registry = ECS::SystemTypeRegistry::Instance();
    // A placement that names no group means the simulation group, just as having no placement does
    // in Place.
    if (placement->Group == nullptr) return world.GetExistingSystem<ECS::SimulationSystemGroup>();

    const ECS::SystemTypeInfo* target = registry.Find(placement->Group);
    // This check also makes the downcast of the existing system below valid.
    if (target == nullptr || !target->IsGroup)
        throw BootstrapError("System " + systemType.Name + " is placed in " +
                             registry.NameOf(placement->Group) +
                             ", which is not a group: the target must be derived from ComponentSystemGroup");
    if (placement->OrderFirst && placement->OrderLast)
        throw BootstrapError("System " + systemType.Name + " asks to run both first and last in " +
                             target->Name);

    // An existing group is used even when its type is excluded; exclusion only turns the warning
    // for a missing group into a silent null.
    if (ECS::SystemBase* existing = world.GetExistingSystem(placement->Group))
        return static_cast<ECS::ComponentSystemGroup*>(existing);
    if (excludedTypes.count(placement->Group) != 0) return nullptr;

    // Both cases leave the system idle without stopping start-up; the two texts tell a group that
    // must be created by hand from one that should have been there.
    if (!target->AutoCreate)
        Engine::Log::Warn(
            "{} targets {}, which is not created automatically: the system is not added to any group "
            "and will not update",
            systemType.Name, target->Name);
    else
        Engine::Log::Warn(
            "{} could not be added to {} because that group was not created: the system will not update",
            systemType.Name, target->Name);
    return nullptr;
}

void CustomBootstrap::ProcessUnmanagedGroup(const ECS::SystemTypeInfo& type, ECS::World& world,
                                            ECS::ComponentSystemGroup& simulationGroup,
                                            const TypeSet& excludedTypes) {
    ECS::SystemBase* system = nullptr;
    try {
        system = world.GetOrCreateSystem(type);
    } catch (const std::exception& e) {
        // Like a managed system: a frame without it is not the game's frame.
        throw SystemCreationError(type.Name, e.what());
    }
    // Outside the try block, so a placement error keeps its own type and message instead of being
    // reported as a failed creation.
    Place(world, *system, simulationGroup, excludedTypes);
}

void CustomBootstrap::DisposeDefaultWorld() {
    auto& slot = Slot();
    // The stored loop pointer is followed only while that loop is still the current one, since it
    // could otherwise point to a loop that no longer exists.
    if (slot.Loop != nullptr && slot.Handler != 0 && Engine::AppLoop::Current() == slot.Loop)
        slot.Loop->RemoveHandler(slot.Handler);
    slot.Loop = nullptr;
    slot.Handler = 0;
    // Done before the world is destroyed, so the global pointer does not dangle. A default world
    // set by someone else is left alone.
    if (slot.World && ECS::World::DefaultGameObjectInjectionWorld == slot.World.get())
        ECS::World::ResetDefaultWorld();
    slot.World.reset();
    // Cached layouts belonged to that world's entity manager.
    ArchetypeLookup::Reset();
}

void AutomaticCustomWorldBootstrap::Initialize() {
    CustomBootstrap::Initialize(DefaultWorldName);
}

} // namespace EntitiesExt
