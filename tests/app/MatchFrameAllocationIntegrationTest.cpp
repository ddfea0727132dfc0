// A warmed-up match allocates nothing per frame, on any thread: after one
// seeded match on the largest level and a return to the menu (whose cleanup
// destroys the idle pooled objects), every frame of play of a second match -
// trucks added and cut, harvesters exploding and spilling sheaves that others
// pick up, rivals coming back - takes its trucks, the truck bodies of every
// skin worn, props, sheaves and rivals from the pools sized while the match
// was prepared, and grows no list.
// Run with CROPCHAIN_ALLOCATION_STACKS=1 to see the stack of each allocation.
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterTemplates.h"
#include "support/AllocationCounter.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Core::GameState;
using Core::HeadlessMatch;

constexpr const char* Level = "golden_prairie";

class MatchFrameAllocationIntegrationTest : public ::testing::Test {
protected:
    App::CommandLine Options() const {
        App::CommandLine o;
        o.Headless = true;
        o.Level = Level;
        o.Seed = 11;
        o.Autopilot = true;
        o.DataDir = (dir.Path() / "data").string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        return o;
    }
    TestSupport::TempDir dir;
    // An error logged or a per-frame exception caught fails the test, as --strict would.
    TestSupport::StrictLog strict;
};

TEST_F(MatchFrameAllocationIntegrationTest, ASecondMatchAllocatesNothingPerFrame) {
    App::GameApp app(Options());
    app.StartUp();
    app.Match().EnableAutopilot();
    const Core::GameFlow& flow = app.Flow();
    Engine::AppLoop& loop = app.Loop();

    {
        HeadlessMatch warmUp(loop, *flow.Manager, *flow.Ingame);
        ASSERT_EQ(warmUp.Run(Level, 0.0), HeadlessMatch::Outcome::GameOver);
    }
    // Back to the menu: the cleanup destroys the idle pooled objects, so the
    // second match has to prepare its pools again.
    flow.Manager->ShowMainMenu();
    for (int i = 0; i < 10; ++i)
        loop.RunFrame();

    int explosions = 0, sheavesCollected = 0;
    std::size_t mostTrucks = 0;
    const Engine::ObjectPooler& pooler = app.GetScene().Pooler();
    const std::string truckTemplate = app.Match().User()->TruckTrailPrefab();
    // The truck bodies: each skin's, and the truck multiplier's.
    std::vector<std::string> bodies;
    for (const std::string& name : app.GetScene().Templates().Names())
        if (app.GetScene().Templates().KindOf(name) == Harvesters::HarvesterTemplates::TruckModelKind)
            bodies.push_back(name);
    std::vector<bool> bodyWorn(bodies.size(), false);
    Rx::CompositeDisposable watch;
    Core::Hub::HarvesterExploded.Subscribe([&](Harvesters::HarvesterMachine*) { ++explosions; }).AddTo(watch);
    Core::Hub::SheafCollected.Subscribe([&](const Core::SheafCollectedData&) { ++sheavesCollected; })
        .AddTo(watch);

    // Frame by frame, counting the frames of play (the preparing frames build the field).
    HeadlessMatch match(loop, *flow.Manager, *flow.Ingame);
    std::size_t total = 0, elsewhere = 0, frames = 0, allocating = 0;
    for (;;) {
        const bool playing = flow.Manager->CurrentState() == GameState::GamePlay;
        TestSupport::AllocationScope scope;
        const HeadlessMatch::Outcome outcome = match.Run(Level, 0.0, 1);
        if (outcome != HeadlessMatch::Outcome::FrameLimitReached) break;
        if (!playing || flow.Manager->CurrentState() != GameState::GamePlay) continue;
        ++frames;
        mostTrucks = std::max(mostTrucks, pooler.InUseCount(truckTemplate));
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodyWorn[i] = bodyWorn[i] || pooler.InUseCount(bodies[i]) > 0;
        if (scope.Count() == 0) continue;
        ++allocating;
        total += scope.Count();
        elsewhere += scope.CountOnOtherThreads();
    }
    ASSERT_GT(frames, 600u) << "a match of at least ten seconds";
    EXPECT_GT(mostTrucks, 20u) << "trucks on the field at once";
    EXPECT_GE(std::count(bodyWorn.begin(), bodyWorn.end(), true), 4)
        << "the harvesters' skins put different truck bodies on the field";
    EXPECT_GT(explosions, 0);
    EXPECT_GT(sheavesCollected, 0);
    EXPECT_EQ(total, 0u) << allocating << " of " << frames << " frames allocated, " << elsewhere
                         << " of the allocations on other threads";
}

} // namespace
