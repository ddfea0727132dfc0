/*
 * Checks where the bootstrap puts systems in the world's tree, which placements and failures it
 * turns into errors, and in what order a frame then plays buffers and dispatches updates. The
 * systems declared first opt out of automatic creation, so a test brings them in through Add,
 * which registers the types and hands their records to the bootstrap. Placement is read back by
 * walking the tree in GroupOf, failures from the exception's type and text. Run order is read from
 * the shared Trace list or from flags the systems keep. Targets are assigned after Add, because
 * the system instances exist only from then on.
 */
#include "core/CoreSystems.h"
#include "world/WorldFixture.h"

#include "core/UpdateSystem.h"
#include "core/UpdateSystemExt.h"
#include "engine/app/Log.h"
#include "engine/ecs/EngineSystemGroups.h"
#include "support/LogCapture.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/NextFrameEntityCommandBufferSystem.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace WorldTests;
using EntitiesExt::CustomBootstrap;

struct Probe {
    ECS_COMPONENT("Tests.Bootstrap.Probe");
    int Value = 0;
};

// One list for the whole process, so BeforeDispatch and Recorder can append to it without being
// handed a reference. Entries outlive a test, so a test that checks the contents has to clear it
// first.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// ---- systems used only by these tests (never created automatically)

class PlacedInBeginFrame : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(PlacedInBeginFrame, ECS::SystemBase, "Tests.PlacedInBeginFrame");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::BeginFrameGroup>().Last());
};
// Declares no placement of its own. The test expects it in BeginFrameGroup, which shows that a
// placement is taken over from the base class.
class InheritsPlacement : public PlacedInBeginFrame {
    ECS_SYSTEM_NO_AUTO_CREATE(InheritsPlacement, PlacedInBeginFrame, "Tests.InheritsPlacement");
};
// Its group is expected to be covered by the exclude list that Add passes along: the system is
// then left out silently, with no instance and no log line.
class InExcludedGroup : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(InExcludedGroup, ECS::SystemBase, "Tests.InExcludedGroup");
    ECS_PLACEMENT(ECS::InGroup<ECS::TransformSystemGroup>());
};
// Names a plain system as its group. UpdateSystem cannot hold children, so this has to end in a
// BootstrapError.
class TargetsNonGroup : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(TargetsNonGroup, ECS::SystemBase, "Tests.TargetsNonGroup");
    ECS_PLACEMENT(ECS::InGroup<Core::UpdateSystem>());
};
// Asks for both ends of the same group at once, which no order can satisfy.
class FirstAndLast : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(FirstAndLast, ECS::SystemBase, "Tests.FirstAndLast");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>().First().Last());
};
// The test registers this type but never adds it to the world, so a placement can refer to a known
// group that has no instance.
class NeverCreatedGroup : public ECS::ComponentSystemGroup {
    ECS_SYSTEM_NO_AUTO_CREATE(NeverCreatedGroup, ECS::ComponentSystemGroup, "Tests.NeverCreatedGroup");
};
class InNeverCreatedGroup : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(InNeverCreatedGroup, ECS::SystemBase, "Tests.InNeverCreatedGroup");
    ECS_PLACEMENT(ECS::InGroup<NeverCreatedGroup>());
};

// Systems whose creation fails: in the constructor, in the create hook, as an unmanaged struct.
class ThrowsWhenBuilt : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(ThrowsWhenBuilt, ECS::SystemBase, "Tests.ThrowsWhenBuilt");
    // Throws before an object exists, so the error can only take the system's name from its type
    // record.
    ThrowsWhenBuilt() { throw std::runtime_error("no designer data for it"); }
};
class ThrowsInOnCreate : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(ThrowsInOnCreate, ECS::SystemBase, "Tests.ThrowsInOnCreate");

protected:
    // The object is already built when this throws. The world must not keep it, which the last
    // check of the creation test looks at.
    void OnCreate() override { throw std::runtime_error("mesh not found"); }
};
// Throws another exception type than the two classes above, so the reason has to be carried over
// for more than runtime_error.
struct ThrowingStruct : ECS::ISystem {
    ECS_SYSTEM_NO_AUTO_CREATE(ThrowingStruct, ECS::ISystem, "Tests.ThrowingStruct");
    void OnCreate(ECS::SystemState&) { throw std::invalid_argument("bad query"); }
};
class CreatedFine : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(CreatedFine, ECS::SystemBase, "Tests.CreatedFine");
};

// Stands in for the booster group: must run before the update dispatch.
class BeforeDispatch : public ECS::SystemBase {
    // The name sorts behind the other Tests names, so an early run is owed to the Before
    // constraint and not to alphabetical order.
    ECS_SYSTEM_NO_AUTO_CREATE(BeforeDispatch, ECS::SystemBase, "Tests.Zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>().Before<Core::UpdateSystem>());
    BeforeDispatch() { AlwaysUpdate = true; }

protected:
    void OnUpdate() override { Trace().push_back("before-dispatch"); }
};

// Stands in for the harvest processing: destroys through the after-simulation buffer.
class DestroysAfterSimulation : public ECS::SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(DestroysAfterSimulation, ECS::SystemBase, "Tests.DestroysAfterSimulation");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>().After<Core::UpdateSystem>());
    DestroysAfterSimulation() { AlwaysUpdate = true; }
    ECS::Entity Target;

protected:
    void OnUpdate() override {
        // Target stays null until the test assigns it after Add. Updates before that record
        // nothing.
        if (Target.IsNull()) return;
        // The destruction is only recorded here. The entity lives on until the buffer system plays
        // the command back, which is why LastProbe can still find it later in the same frame.
        GetWorld()
            .GetExistingSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>()
            ->CreateCommandBuffer()
            .DestroyEntity(Target);
    }
};

// Stands in for the menu cleanup: last in the after-simulation group, sees the entity still there.
class LastProbe : public ECS::SystemBase {
    // By name this would sort ahead of the Tests systems, so only Last() can bring it behind them.
    ECS_SYSTEM_NO_AUTO_CREATE(LastProbe, ECS::SystemBase, "Core.LastProbe");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>().Last());
    LastProbe() { AlwaysUpdate = true; }
    ECS::Entity Target;
    bool SawTarget = false;

protected:
    // Overwritten on each update, so the flag tells about the latest frame only.
    void OnUpdate() override { SawTarget = GetEntityManager().Exists(Target); }
};

// Receives its call from the update dispatch, so its trace entry marks the moment the dispatch
// runs among the other systems.
struct Recorder : Core::IUpdatable {
    void OnSystemUpdate(float) override { Trace().push_back("dispatch"); }
};

class CustomBootstrapTest : public WorldFixture {
protected:
    // The core systems have to be in the world for the Before and After constraints on
    // UpdateSystem to have something to refer to, and for StartUpdate to reach a dispatch.
    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        Core::RegisterCoreSystems(registry);
    }
    // Registers the types and passes pointers to their registry records on. A braced list is
    // evaluated left to right, so the vector keeps the order of the template arguments:
    // Add<CreatedFine, ThrowsWhenBuilt> offers CreatedFine first. Exceptions from the bootstrap
    // pass through to the test.
    template <class... Ts> void Add() {
        auto& registry = ECS::SystemTypeRegistry::Instance();
        std::vector<const ECS::SystemTypeInfo*> types{&registry.Register<Ts>()...};
        CustomBootstrap::AddSystemToRootLevelSystemGroups(*world, types,
                                                          CustomBootstrap::CompileExcludeGroupTypes());
    }
    // Returns the name of the system's parent in the tree. While the walk goes down, path holds
    // the names of the current ancestors. The result is empty for a system at depth 0, for one
    // that is not in the tree and for a null pointer.
    std::string GroupOf(const ECS::SystemBase* system) {
        std::string found;
        std::vector<std::string> path;
        world->VisitSystemTree([&](const ECS::SystemBase& s, int depth) {
            // Cuts off what an earlier, deeper branch left behind. After root (0), A (1) and X (2)
            // the path is root, A, X; a following B at depth 1 shrinks it to root, so B's parent
            // reads as root.
            path.resize(static_cast<std::size_t>(depth));
            // Must come before the push below, or back() would be the system's own name.
            if (&s == system && !path.empty()) found = path.back();
            path.push_back(std::string(s.Name()));
        });
        return found;
    }
};

TEST_F(CustomBootstrapTest, BuildsTheDefaultWorld) {
    // The whole tree's order is checked by the application's WorldTreeTest.
    EXPECT_EQ(world->Name(), "Test World");
    EXPECT_EQ(world->RootGroup(), world->GetExistingSystem<ECS::SimulationSystemGroup>());
    EXPECT_NE(world->GetExistingSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>(), nullptr);
}

TEST_F(CustomBootstrapTest, PlacementCases) {
    Add<InheritsPlacement>();
    auto* inherited = world->GetExistingSystem<InheritsPlacement>();
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(GroupOf(inherited), "EntitiesExt.BeginFrameGroup");

    // Logging is switched on before the capture, so that the empty lists below mean nothing was
    // reported and not that logging was off.
    Engine::Log::Enable(true);
    TestSupport::LogCapture log;
    Add<InExcludedGroup>();
    EXPECT_EQ(world->GetExistingSystem<InExcludedGroup>(), nullptr);
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());

    // Makes the group's type known without creating it, which is the situation the warning is
    // about.
    ECS::SystemTypeRegistry::Instance().Register<NeverCreatedGroup>();
    Add<InNeverCreatedGroup>();
    const auto warnings = log.Warnings();
    // The capture was still empty after the excluded system, so the single warning belongs to this
    // Add. It must name both the system and the group it could not join.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Tests.InNeverCreatedGroup"), std::string::npos);
    EXPECT_NE(warnings[0].find("Tests.NeverCreatedGroup"), std::string::npos);
    EXPECT_EQ(GroupOf(world->GetExistingSystem<InNeverCreatedGroup>()), "");
}

TEST_F(CustomBootstrapTest, BadPlacementsStopStartUpNamingTheSystem) {
    struct Case {
        std::function<void()> add;
        std::string mustMention;
    };
    const Case cases[] = {
        {[this] { Add<TargetsNonGroup>(); }, "Tests.TargetsNonGroup"},
        {[this] { Add<FirstAndLast>(); }, "Tests.FirstAndLast"},
    };
    for (const Case& c : cases) {
        try {
            c.add();
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error for " << c.mustMention;
        } catch (const EntitiesExt::BootstrapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
        }
    }
}

TEST_F(CustomBootstrapTest, ASystemThatCannotBeCreatedStopsStartUpNamingItAndWhy) {
    struct Case {
        const char* name;
        std::function<void()> add;
        std::string system, reason;
    };
    // In the third case the system listed second is the one expected in SystemName: the
    // constructor failure leads, and the failed create hook of the first only has to turn up in
    // the message text. The first case puts a healthy system ahead of the failing one, which must
    // not hide the error.
    const Case cases[] = {
        {"constructor", [this] { Add<CreatedFine, ThrowsWhenBuilt>(); }, "Tests.ThrowsWhenBuilt",
         "no designer data for it"},
        {"create hook", [this] { Add<ThrowsInOnCreate>(); }, "Tests.ThrowsInOnCreate", "mesh not found"},
        {"both, in one call", [this] { Add<ThrowsInOnCreate, ThrowsWhenBuilt>(); }, "Tests.ThrowsWhenBuilt",
         "Tests.ThrowsInOnCreate"},
        {"unmanaged struct", [this] { Add<ThrowingStruct>(); }, "Tests.ThrowingStruct", "bad query"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.add();
            ADD_FAILURE() << "start-up went on without " << c.system;
        } catch (const EntitiesExt::SystemCreationError& e) {
            EXPECT_EQ(e.SystemName(), c.system);
            const std::string what = e.what();
            EXPECT_NE(what.find(c.system), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
    // Two of the cases tried to create this system in the same world. A half-created instance must
    // not be found afterwards.
    EXPECT_EQ(world->GetExistingSystem<ThrowsInOnCreate>(), nullptr);
}

TEST_F(CustomBootstrapTest, StandingBufferPlaysNextFrameAfterNextFrameBuffers) {
    const ECS::Entity e = em().CreateEntity({ECS::ComponentType::Of<Probe>()});
    auto* ecbSystem = world->GetExistingSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>();
    auto* nextFrame = world->GetExistingSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    Frames(1);
    // Recorded during frame N (here: between frames, as a behaviour would).
    ecbSystem->ECB().SetComponent(e, Probe{2});
    // Recorded after the standing buffer's write but expected to lose: if recording order decided,
    // the value would end as 1. The final 2 shows that the order of the two buffer systems
    // decides.
    nextFrame->CreateCommandBuffer().SetComponent(e, Probe{1});
    // Both writes are still waiting in their buffers, so the component keeps its initial 0.
    EXPECT_EQ(em().GetComponentData<Probe>(e).Value, 0);
    Frames(1);
    EXPECT_EQ(em().GetComponentData<Probe>(e).Value, 2); // the standing buffer played last
}

TEST_F(CustomBootstrapTest, DispatchRunsAfterItsPredecessorsAndBeforeHarvestProcessing) {
    // The list is static and may hold entries from an earlier run of this test in the same
    // process.
    Trace().clear();
    Add<BeforeDispatch, DestroysAfterSimulation, LastProbe>();
    Recorder recorder;
    Core::UpdateSystemExt::StartUpdate(&recorder);

    const ECS::Entity e = em().CreateEntity({ECS::ComponentType::Of<Probe>()});
    world->GetExistingSystem<DestroysAfterSimulation>()->Target = e;
    world->GetExistingSystem<LastProbe>()->Target = e;
    Frames(1);
    // Stops here on a wrong count, since the two lines below index into the list. One frame gives
    // one entry from each writer.
    ASSERT_EQ(Trace().size(), 2u);
    EXPECT_EQ(Trace()[0], "before-dispatch");
    EXPECT_EQ(Trace()[1], "dispatch");
    // Destroyed by the after-simulation playback of the same frame, after the last system saw it.
    EXPECT_TRUE(world->GetExistingSystem<LastProbe>()->SawTarget);
    EXPECT_FALSE(em().Exists(e));
    // The recorder is a local, so its registration has to end before the test returns.
    Core::UpdateSystemExt::StopUpdate(&recorder);
}

TEST_F(CustomBootstrapTest, UnknownSystemKindIsABadType) {
    ECS::SystemTypeInfo bogus;
    // Only the address matters: a static gives the record an id that no other type shares.
    static char id;
    bogus.Id = &id;
    bogus.Name = "Tests.Bogus";
    bogus.Kind = ECS::SystemKind::Invalid;
    // Would yield no system even if it were called. The kind alone has to cause the rejection.
    bogus.Factory = [] { return std::unique_ptr<ECS::SystemBase>(); };
    std::vector<const ECS::SystemTypeInfo*> types{&bogus};
    // EXPECT_THROW checks only the type, so the inner handler compares the text and then rethrows
    // for the outer check to see.
    EXPECT_THROW(
        {
            try {
                CustomBootstrap::AddSystemToRootLevelSystemGroups(*world, types, {});
            } catch (const EntitiesExt::BootstrapError& e) {
                EXPECT_STREQ(e.what(), "Bad type");
                throw;
            }
        },
        EntitiesExt::BootstrapError);
}

} // namespace
