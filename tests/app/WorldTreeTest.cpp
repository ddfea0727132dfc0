// The game's whole system tree keeps the binding frame order: every system of
// the canonical order below exists (but those marked as still to come) and sits
// at its place, and no system exists that the order does not know. On the tree the game itself builds, the
// match-only systems run in a match and nowhere else.
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "app/SystemRegistration.h"
#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/ecs/World.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/GameContent.h"
#include "support/AssetsDir.h"
#include "support/TempDir.h"
#include "world/CustomBootstrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Indentation is the depth in the tree. "(to come)" marks a system not built
// yet: it may be missing; once it exists it must sit at its place. Drop the
// mark when the system lands.
const char* const kBindingOrder = R"(ECS.SimulationSystemGroup
  EntitiesExt.BeforeSimulationGroup
    EntitiesExt.BeginFrameGroup
      EntitiesExt.NextFrameEntityCommandBufferSystem
      EntitiesExt.BeginFrameEntityCommandBufferSystem
    Field.Systems.StaticHarvestableLookupSystem
    Field.Systems.DynamicBoxHarvestableLookupSystem
    HybridTransformations.SyncPositionToEntitySystem
    Detection.DetectorSystemGroup
      Detection.Systems.ClearDetectionHitBuffer2DSystem
      Detection.Systems.HarvestableBox2DDetectionSystem
      Detection.Systems.HarvestableCircleDetectionSystem
      Detection.Systems.FilterEntryExitHits2DSystem
    HybridTransformations.SyncRotationToEntitySystem
  ECS.BeginSimulationEntityCommandBufferSystem
  Boosters.TickDurationSystem
  EntitiesExt.TransformContainer
  Boosters.CleanupExpirationSystem
  Field.Systems.PerformInclinationSystem
  HybridTransformations.CopyTransformationFromSystem
  ECS.EndSimulationEntityCommandBufferSystem
  EntitiesExt.AfterSimulationGroup
    Core.ResourcesSystem
    Boosters.BoosterSystemGroup
      Boosters.Systems.BoosterPickupSystem
      Boosters.Systems.BoosterTrackingSystem
    Core.UpdateSystem
    Field.InstancedRenderingGroup
      Field.Systems.CleanupRemovedRendererSystem
      Field.Systems.InstanceRenderSystem
      Field.Systems.UpdateInstanceRendererSystem
    Sound.DecommissionByDurationAOSystem
    HarvestResources.ProcessCollectedPlantsSystem
    HybridTransformations.SyncUpToTransformSystem
    HybridTransformations.SyncPositionToTransformSystem
    HybridTransformations.SyncRotationToTransformSystem
    HybridTransformations.SyncLocalScaleToTransformSystem
    Core.CleanupSystem
    EntitiesExt.AfterSimulationEntityCommandBufferSystem
)";

// Splits text into its non-empty lines. Leading spaces stay, because they carry the depth that the
// order test compares: "A", a blank line and "  B" come back as "A" and "  B".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// The leading space belongs to the mark, so cutting the mark off leaves a name without a trailing
// blank.
constexpr std::string_view ToCome = " (to come)";

// The line's system name, without indentation or mark.
std::string Trimmed(const std::string& line) {
    // The line must hold a character other than a space. Otherwise find_first_not_of returns npos
    // and substr throws.
    std::string name = line.substr(line.find_first_not_of(' '));
    if (name.ends_with(ToCome)) name.resize(name.size() - ToCome.size());
    return name;
}
bool IsToCome(const std::string& line) {
    return line.ends_with(ToCome);
}
// The line as DescribeSystemTree writes it: indentation and name.
std::string Untagged(const std::string& line) {
    // Indentation is kept because expected lines are compared whole: "    Core.X (to come)"
    // becomes "    Core.X".
    return line.substr(0, line.find_first_not_of(' ')) + Trimmed(line);
}

// Checks the tree in three passes: each canonical name exists or is marked, each actual name is
// canonical, and finally both lists match line for line. The first two passes name the offending
// system; the last one covers order and depth.
TEST(WorldTreeTest, EverySystemSitsAtItsPlaceInTheBindingOrder) {
    Engine::AppLoop loop;
    App::RegisterAllSystems();
    EntitiesExt::CustomBootstrap::Initialize("Custom Default World");
    // The description is copied into strings here, so the checks below can run after the world is
    // disposed of.
    const std::vector<std::string> actual =
        Lines(ECS::World::DefaultGameObjectInjectionWorld->DescribeSystemTree());
    EntitiesExt::CustomBootstrap::DisposeDefaultWorld();

    const std::vector<std::string> canonical = Lines(kBindingOrder);
    std::vector<std::string> expected;
    // Systems are matched by name alone, so one that sits at the wrong depth still counts as
    // existing here and fails in the final comparison instead. A marked system that is absent is
    // left out of expected, which keeps the remaining lines comparable.
    for (const std::string& line : canonical) {
        bool exists = false;
        for (const std::string& a : actual)
            exists = exists || Trimmed(a) == Trimmed(line);
        if (exists)
            expected.push_back(Untagged(line));
        else
            EXPECT_TRUE(IsToCome(line)) << Trimmed(line) << " is missing from the game's world";
    }
    for (const std::string& a : actual) {
        bool known = false;
        for (const std::string& line : canonical)
            known = known || Trimmed(line) == Trimmed(a);
        EXPECT_TRUE(known) << Trimmed(a) << " is not part of the binding frame order";
    }
    // Whole lines in sequence: two swapped siblings, a system listed twice or an indentation two
    // spaces too deep all fail here.
    EXPECT_EQ(actual, expected);
}

// The game as the command line builds it, headless, on its own designer data.
class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::CommandLine options;
        options.Headless = true;
        options.Seed = 11;
        // Game data goes into the test's own temporary folder, while assets are read from the
        // shared one.
        options.DataDir = (dir.Path() / "data").string();
        options.AssetsDir = TestSupport::AssetsDir().string();
        app = std::make_unique<App::GameApp>(options);
        app->StartUp();
    }
    void TearDown() override { app->ShutDown(); }

    // Looks the system up by its full name, group prefix included. Returns null when no system has
    // that name, so callers check before they dereference.
    ECS::SystemBase* System(const std::string& name) const {
        for (ECS::SystemBase* s : ECS::World::DefaultGameObjectInjectionWorld->Systems())
            if (s->Name() == name) return s;
        return nullptr;
    }
    Core::GameManager& Manager() { return *app->Flow().Manager; }
    // Tests the state before each frame, so it runs no frame when the state already holds. The
    // last line tests again, so a state reached in the final allowed frame counts. The limit turns
    // a state that never comes into a false result instead of an endless loop.
    bool RunUntil(Core::GameState state, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && Manager().CurrentState() != state; ++i)
            app->Loop().RunFrame();
        return Manager().CurrentState() == state;
    }

    // Declared before app: members are destroyed in reverse order, so the game is gone before its
    // data folder.
    TestSupport::TempDir dir;
    std::unique_ptr<App::GameApp> app;
};

// Walks one game through a whole cycle. Each step starts in the state the previous one left, so
// the steps cannot be reordered or run alone.
TEST_F(GameWorldTest, MatchOnlySystemsRunInPlayAndNowhereElse) {
    const char* const matchOnly[] = {"Detection.DetectorSystemGroup",
                                     "Field.Systems.PerformInclinationSystem", "Boosters.TickDurationSystem"};
    // Systems of every state: switching the match must leave them alone.
    const char* const always[] = {"Core.UpdateSystem", "Field.Systems.StaticHarvestableLookupSystem",
                                  "HarvestResources.ProcessCollectedPlantsSystem"};
    // Taken before the first step and used again in the death step, so the test relies on the
    // user's harvester being the same object throughout.
    Harvesters::HarvesterMachine* user = app->Match().User();
    ASSERT_NE(user, nullptr);

    struct Step {
        const char* name;
        std::function<void()> act;
        // The Enabled value the match-only systems must have right after act returns.
        bool matchSystemsOn;
    };
    const Step steps[] = {
        {"main menu", [&] { ASSERT_TRUE(RunUntil(Core::GameState::MainMenu)); }, false},
        {"play button",
         [&] {
             // The level is chosen before StartGame. No frame runs between that call and the
             // checks, so the systems must be switched on by the call itself.
             app->Flow().Ingame->CurrentLevelId = app->Content().Levels.Levels().front().LevelId();
             Manager().StartGame();
         },
         true},
        {"in play", [&] { ASSERT_TRUE(RunUntil(Core::GameState::GamePlay)); }, true},
        {"death delay",
         [&] {
             // One frame after the death the state is still GamePlay, yet the match-only systems
             // must be off. Deriving the switch from the game state alone would fail here.
             user->CheatDeath();
             app->Loop().RunFrame();
             ASSERT_EQ(Manager().CurrentState(), Core::GameState::GamePlay);
         },
         false},
        {"revive offer", [&] { ASSERT_TRUE(RunUntil(Core::GameState::Revive)); }, false},
        {"revived", [&] { Manager().RevivePlayer(); }, true},
        {"game over",
         [&] {
             Manager().ForceTimeout();
             ASSERT_TRUE(RunUntil(Core::GameState::GameOver));
         },
         false},
        {"back in the menu",
         [&] {
             Manager().ShowRateUs();
             Manager().ShowMainMenu();
             // The state is not asserted in this step; the checks after it look only at the
             // Enabled flags.
             app->Loop().RunFrames(3);
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // A failed ASSERT inside act returns only from that lambda. Without this line the loop
        // would go on checking systems in a state that was never reached.
        if (::testing::Test::HasFatalFailure()) return;
        for (const char* name : matchOnly) {
            ECS::SystemBase* s = System(name);
            ASSERT_NE(s, nullptr) << name;
            EXPECT_EQ(s->Enabled, step.matchSystemsOn) << name;
        }
        for (const char* name : always) {
            // Looked up and checked after every step, so these must stay enabled in the menu,
            // during the death delay and at game over too.
            ECS::SystemBase* s = System(name);
            ASSERT_NE(s, nullptr) << name;
            EXPECT_TRUE(s->Enabled) << name;
        }
    }
}

} // namespace
