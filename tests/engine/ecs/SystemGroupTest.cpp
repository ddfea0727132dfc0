/*
 * Tests how systems are registered, created, ordered into groups and updated. The types in
 * namespace T declare placements through macros; the registry records them, a World creates the
 * systems, and BuildWorld puts each into its target group before sorting, so one expected text
 * tree can check the order. The later tests use small systems of their own to follow update
 * gating, struct systems, creation failures and command buffers filled by jobs. The registry is a
 * process-wide singleton, so what one test registers is still there for the next.
 */
#include "TestComponents.h"
#include "engine/ecs/BeginSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EndSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EngineSystems.h"
#include "engine/ecs/World.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ECS;
using namespace EcsTest;

namespace T {

class BeforeGroup : public ComponentSystemGroup {
    ECS_SYSTEM(BeforeGroup, ComponentSystemGroup, "T.BeforeGroup");
    ECS_PLACEMENT(InGroup<SimulationSystemGroup>().First());
};
class AfterGroup : public ComponentSystemGroup {
    ECS_SYSTEM(AfterGroup, ComponentSystemGroup, "T.AfterGroup");
    ECS_PLACEMENT(InGroup<SimulationSystemGroup>().Last().After<EndSimulationEntityCommandBufferSystem>());
};
class SyncPositionA : public SystemBase {
    ECS_SYSTEM(SyncPositionA, SystemBase, "T.SyncPositionA");
    ECS_PLACEMENT(InGroup<BeforeGroup>());
};
class InnerGroup : public ComponentSystemGroup {
    ECS_SYSTEM(InnerGroup, ComponentSystemGroup, "T.InnerGroup");
    ECS_PLACEMENT(InGroup<BeforeGroup>().After<SyncPositionA>());
};
class ClearFirst : public SystemBase {
    ECS_SYSTEM(ClearFirst, SystemBase, "T.ClearFirst");
    ECS_PLACEMENT(InGroup<InnerGroup>().First());
};
class FilterLast : public SystemBase {
    ECS_SYSTEM(FilterLast, SystemBase, "T.FilterLast");
    ECS_PLACEMENT(InGroup<InnerGroup>().Last());
};
// Abstract bases that carry the placement their concrete classes inherit; one
// is abstract in C++ terms, the other only by declaration.
class DetectorBase : public SystemBase {
    ECS_SYSTEM(DetectorBase, SystemBase, "T.DetectorBase");
    // CircleDetector and BoxDetector declare no placement of their own and end up in InnerGroup
    // through this line.
    ECS_PLACEMENT(InGroup<InnerGroup>());

protected:
    void OnUpdate() override = 0;
};
class ShapeDetectorBase : public DetectorBase {
    ECS_ABSTRACT_SYSTEM(ShapeDetectorBase, DetectorBase, "T.ShapeDetectorBase");

protected:
    void OnUpdate() override {}
};
class CircleDetector : public ShapeDetectorBase {
    ECS_SYSTEM(CircleDetector, ShapeDetectorBase, "T.CircleDetector");

protected:
    void OnUpdate() override {}
};
class BoxDetector : public DetectorBase {
    ECS_SYSTEM(BoxDetector, DetectorBase, "T.BoxDetector");

protected:
    void OnUpdate() override {}
};
class Aaa : public SystemBase {
    ECS_SYSTEM(Aaa, SystemBase, "T.Aaa");
};
class Bb : public SystemBase {
    ECS_SYSTEM(Bb, SystemBase, "T.Bb");
};
class Ccc : public SystemBase {
    ECS_SYSTEM(Ccc, SystemBase, "T.Ccc");
    ECS_PLACEMENT(InRootGroup().Before<SyncPositionA>()); // not a sibling: ignored
};
class Zz : public SystemBase {
    ECS_SYSTEM(Zz, SystemBase, "T.Zz");
    // By length Zz would come before Aaa and Ccc; this constraint moves it behind Ccc.
    ECS_PLACEMENT(InRootGroup().After<Ccc>());
};

} // namespace T

namespace {

// The smallest bootstrap: create every type, put it in its target group (or the root).
World& BuildWorld(World& world, const std::vector<const SystemTypeInfo*>& types) {
    auto* root = world.GetOrCreateSystem<SimulationSystemGroup>();
    // CreateSystems makes the whole list before the loop body runs, so a member may be listed
    // ahead of its group, as CircleDetector is ahead of InnerGroup.
    for (SystemBase* s : world.CreateSystems(types)) {
        if (s == root) continue;
        const SystemPlacement* p = s->GetTypeInfo().EffectivePlacement();
        // A system without a placement, or with one that names no group, goes to the root. A named
        // group must be in the list or already in the world, since the cast below expects a group
        // to be there.
        SystemBase* group = p != nullptr && p->Group != nullptr ? world.GetExistingSystem(p->Group) : root;
        static_cast<ComponentSystemGroup*>(group)->AddSystemToUpdateList(s);
    }
    root->SortSystems();
    return world;
}

// Lists the types in a jumbled order, so creation order alone can't produce the expected tree. The
// pointers are held across later Register calls, so the registry must not move its entries.
std::vector<const SystemTypeInfo*> TreeTypes() {
    SystemTypeRegistry& r = SystemTypeRegistry::Instance();
    RegisterEngineSystemTypes(r);
    return {&r.Register<T::Zz>(),
            &r.Register<T::Ccc>(),
            &r.Register<T::AfterGroup>(),
            &r.Register<T::CircleDetector>(),
            &r.Register<T::FilterLast>(),
            &r.Register<T::Aaa>(),
            &r.Register<T::InnerGroup>(),
            &r.Register<T::BoxDetector>(),
            &r.Register<EndSimulationEntityCommandBufferSystem>(),
            &r.Register<T::SyncPositionA>(),
            &r.Register<T::ClearFirst>(),
            &r.Register<BeginSimulationEntityCommandBufferSystem>(),
            &r.Register<T::Bb>(),
            &r.Register<T::BeforeGroup>()};
}

TEST(SystemGroupTest, SortFollowsFlagsConstraintsThenNameLength) {
    TestSupport::LogCapture log;
    World world("test");
    BuildWorld(world, TreeTypes());
    // Flags and constraints are applied first, then shorter names win. Bb is shorter than Aaa and
    // so precedes it, and BoxDetector precedes CircleDetector although it is listed later. Aaa and
    // Ccc have equal length and come out alphabetically, against their order in the list.
    EXPECT_EQ(world.DescribeSystemTree(), "ECS.SimulationSystemGroup\n"
                                          "  T.BeforeGroup\n"
                                          "    T.SyncPositionA\n"
                                          "    T.InnerGroup\n"
                                          "      T.ClearFirst\n"
                                          "      T.BoxDetector\n"
                                          "      T.CircleDetector\n"
                                          "      T.FilterLast\n"
                                          "  ECS.BeginSimulationEntityCommandBufferSystem\n"
                                          "  T.Bb\n"
                                          "  T.Aaa\n"
                                          "  T.Ccc\n"
                                          "  T.Zz\n"
                                          "  ECS.EndSimulationEntityCommandBufferSystem\n"
                                          "  T.AfterGroup\n");
    const auto warnings = log.Warnings();
    // The only warning is for Ccc, whose Before names a system in another group; SyncPositionA
    // sits in BeforeGroup, not in the root.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("T.Ccc"), std::string::npos);
    EXPECT_NE(warnings[0].find("T.SyncPositionA"), std::string::npos);
}

TEST(SystemGroupTest, RegistryRecordsInheritanceAndKinds) {
    SystemTypeRegistry& r = SystemTypeRegistry::Instance();
    RegisterEngineSystemTypes(r);
    const SystemTypeInfo& box = r.Register<T::BoxDetector>();
    // Nothing here registers DetectorBase by name, so registering BoxDetector has to bring in its
    // base as well.
    const SystemTypeInfo* base = r.Find<T::DetectorBase>();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->IsAbstract());
    EXPECT_FALSE(box.IsAbstract());
    EXPECT_EQ(box.Base, base);
    EXPECT_FALSE(box.DeclaredPlacement.has_value());
    ASSERT_NE(box.EffectivePlacement(), nullptr);
    EXPECT_EQ(box.EffectivePlacement()->Group, SystemTypeIdOf<T::InnerGroup>());
    EXPECT_TRUE(r.Register<T::InnerGroup>().IsGroup);
    EXPECT_EQ(box.Kind, SystemKind::Managed);
    EXPECT_FALSE(r.Find<ComponentSystemGroup>()->AutoCreate);
    EXPECT_TRUE(r.Find<EntityCommandBufferSystem>()->IsAbstract());
    const SystemTypeInfo& circle = r.Register<T::CircleDetector>();
    EXPECT_TRUE(circle.Base->IsAbstract()); // declared abstract
    EXPECT_EQ(circle.Base->Base, base);
    // Compares addresses: both detectors must resolve to the one placement object held for
    // DetectorBase, not to equal copies.
    EXPECT_EQ(circle.EffectivePlacement(), box.EffectivePlacement()); // two levels up
    World world("test");
    EXPECT_THROW(world.GetOrCreateSystem(*base), std::invalid_argument);
}

// Counts updates; gated by a Position query unless AlwaysUpdate is set.
class CountingSystem : public SystemBase {
    ECS_SYSTEM(CountingSystem, SystemBase, "T.CountingSystem");
    int Updates = 0;
    int Starts = 0;
    int Stops = 0;

protected:
    // The returned query is not kept. Asking for it is enough to make it count when it is decided
    // whether the system should update.
    void OnCreate() override { GetEntityQuery(EntityQueryBuilder().WithAll<Position>()); }
    void OnUpdate() override { ++Updates; }
    void OnStartRunning() override { ++Starts; }
    void OnStopRunning() override { ++Stops; }
};
class AlwaysSystem : public CountingSystem {
    ECS_SYSTEM(AlwaysSystem, CountingSystem, "T.AlwaysSystem");
    // The inherited OnCreate asks for the same Position query, so this flag is the only difference
    // in behaviour from CountingSystem.
    AlwaysSystem() { AlwaysUpdate = true; }
};

TEST(SystemGroupTest, QueriesGateUpdatesUnlessAlwaysUpdate) {
    // Over the four updates gated runs in the second and the fourth, and always in the first
    // three. The second run of gated comes after a stop, so it counts a second start.
    World world("test");
    auto* root = world.GetOrCreateSystem<SimulationSystemGroup>();
    auto* gated = world.GetOrCreateSystem<CountingSystem>();
    auto* always = world.GetOrCreateSystem<AlwaysSystem>();
    root->AddSystemToUpdateList(gated);
    root->AddSystemToUpdateList(always);
    world.Update();
    EXPECT_EQ(gated->Updates, 0);
    EXPECT_EQ(always->Updates, 1);
    const Entity e = world.GetEntityManager().CreateEntity({ComponentType::Of<Position>()});
    world.Update();
    EXPECT_EQ(gated->Updates, 1);
    world.GetEntityManager().SetEnabled(e, false); // disabled entities do not count
    world.Update();
    EXPECT_EQ(gated->Updates, 1);
    EXPECT_EQ(gated->Stops, 1);
    world.GetEntityManager().SetEnabled(e, true);
    always->Enabled = false;
    world.Update();
    EXPECT_EQ(gated->Updates, 2);
    EXPECT_EQ(gated->Starts, 2);
    EXPECT_EQ(always->Updates, 3); // none while switched off
}

struct CounterStruct : ISystem {
    ECS_SYSTEM(CounterStruct, ISystem, "T.CounterStruct");
    int Updates = 0;
    void OnUpdate(SystemState&) { ++Updates; }
};

TEST(SystemGroupTest, UnmanagedStructsAndBadKindsAreHostedOrRefused) {
    SystemTypeRegistry& r = SystemTypeRegistry::Instance();
    EXPECT_EQ(r.Register<CounterStruct>().Kind, SystemKind::Unmanaged);
    World world("test");
    auto* root = world.GetOrCreateSystem<SimulationSystemGroup>();
    // This overload returns the struct itself, while the lookup by type id further down returns
    // the system object that hosts it and can join an update list.
    CounterStruct* data = world.GetOrCreateSystem<CounterStruct>();
    EXPECT_EQ(world.GetExistingSystem<CounterStruct>(), data);
    root->AddSystemToUpdateList(world.GetExistingSystem(SystemTypeIdOf<CounterStruct>()));
    world.Update();
    EXPECT_EQ(data->Updates, 1);

    // The address serves as the type id. It is static because the registry outlives this test and
    // an address on the stack could be reused.
    static char badId;
    SystemTypeInfo bad;
    bad.Id = &badId;
    bad.Name = "T.NotASystem";
    bad.Kind = SystemKind::Invalid;
    const SystemTypeInfo& stored = r.Add(bad);
    EXPECT_THROW(world.GetOrCreateSystem(stored), std::invalid_argument);
}

class ThrowingSystem : public SystemBase {
    ECS_SYSTEM(ThrowingSystem, SystemBase, "T.ThrowingSystem");

protected:
    void OnCreate() override { throw std::runtime_error("no mesh"); }
};

TEST(SystemGroupTest, CreateSystemsLogsFailuresAndGoesOn) {
    TestSupport::LogCapture log;
    SystemTypeRegistry& r = SystemTypeRegistry::Instance();
    // The failing type comes first, so Aaa is created only if the loop goes on after the
    // exception.
    const std::vector<const SystemTypeInfo*> types = {&r.Register<ThrowingSystem>(), &r.Register<T::Aaa>()};
    World world("test");
    const auto created = world.CreateSystems(types);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->Name(), "T.Aaa");
    EXPECT_EQ(world.GetExistingSystem<ThrowingSystem>(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no mesh"), std::string::npos);
}

// Records one Position value per update into a buffer of the end-of-simulation system.
class ProducerSystem : public SystemBase {
    ECS_SYSTEM(ProducerSystem, SystemBase, "T.ProducerSystem");
    Entity Target;

protected:
    void OnUpdate() override {
        auto* ecbSystem = GetWorld().GetOrCreateSystem<EndSimulationEntityCommandBufferSystem>();
        EntityCommandBuffer& ecb = ecbSystem->CreateCommandBuffer();
        // The job copies these values instead of reading the system's fields or the world's time,
        // which the main thread may change while the job is queued.
        const Entity target = Target;
        const int frame = static_cast<int>(GetWorld().Time().ElapsedTime);
        Dependency =
            Jobs::Schedule([&ecb, target, frame] { ecb.SetComponent(target, Health{frame}); }, Dependency);
        // ecb is captured by reference and may be filled on a worker, so the buffer system needs
        // this handle to wait for the job before it plays the buffer.
        ecbSystem->AddJobHandleForProducer(Dependency);
    }
};

TEST(SystemGroupTest, CommandBufferSystemPlaysProducerBuffersAfterTheirJobs) {
    World world("test");
    auto* root = world.GetOrCreateSystem<SimulationSystemGroup>();
    auto* producer = world.GetOrCreateSystem<ProducerSystem>();
    auto* end = world.GetOrCreateSystem<EndSimulationEntityCommandBufferSystem>();
    // end is added ahead of producer and nothing here calls SortSystems, so the group has to order
    // them itself. If end ran first, the first frame would still read the default 100 instead of
    // 1.
    root->AddSystemToUpdateList(end);
    root->AddSystemToUpdateList(producer);
    producer->Target = world.GetEntityManager().CreateEntity({ComponentType::Of<Health>()});
    for (int frame = 1; frame <= 3; ++frame) {
        world.SetTime(1.0f, frame);
        world.Update();
        EXPECT_EQ(world.GetEntityManager().GetComponentData<Health>(producer->Target).Value, frame);
        EXPECT_EQ(end->PendingBufferCount(), 0);
    }
}

} // namespace
