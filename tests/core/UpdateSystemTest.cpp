/*
 * Checks a dispatcher that calls registered receivers once per pass: registration edits between
 * and during passes, a receiver that throws, the time multiplier, and the static wrapper with no
 * world behind it. Most cases call RunUpdatePass by hand on a bare ECS world and judge the result
 * by the time steps each receiver recorded. The last case runs whole frames through a world
 * fixture instead and reads the order of the passes from one log. Receivers are stack objects
 * registered by address.
 */
#include "core/UpdateSystem.h"
#include "core/CoreSystems.h"
#include "core/UpdateSystemExt.h"
#include "engine/app/Log.h"
#include "engine/app/StackTrace.h"
#include "support/LogCapture.h"
#include "world/WorldFixture.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Core::UpdateSystem;

// A per-frame receiver whose callback can do anything the case needs.
struct Receiver : Core::IUpdatable {
    std::vector<float> calls;
    std::function<void(Receiver&)> onCall;
    void OnSystemUpdate(float dt) override {
        // Recorded before the callback runs, so a call that throws or unregisters its receiver
        // still counts.
        calls.push_back(dt);
        if (onCall) onCall(*this);
    }
};

class UpdateSystemTest : public ::testing::Test {
protected:
    // Must stay above dispatch, which is initialised from it: members are built in declaration
    // order.
    ECS::World world{"Dispatch"};
    UpdateSystem& dispatch = *world.GetOrCreateSystem<UpdateSystem>();
    void Pass(int n = 1) {
        for (int i = 0; i < n; ++i)
            dispatch.RunUpdatePass(0.5f);
    }
};

// Registration edits between two passes: the last call decides.
TEST_F(UpdateSystemTest, RegistrationSequencesBetweenPasses) {
    struct Case {
        const char* name;
        std::function<void(UpdateSystem&, Receiver&)> edit;
        // Total over two passes: 2 means one call per pass, while a receiver held twice would
        // reach 4.
        std::size_t expectedCalls;
    };
    const Case cases[] = {
        {"start then stop",
         [](UpdateSystem& d, Receiver& r) {
             d.StartUpdate(&r);
             d.StopUpdate(&r);
         },
         0},
        {"stop then start",
         [](UpdateSystem& d, Receiver& r) {
             // Stopping a receiver that was never started must neither fail nor cancel the start
             // after it.
             d.StopUpdate(&r);
             d.StartUpdate(&r);
         },
         2},
        {"start twice",
         [](UpdateSystem& d, Receiver& r) {
             d.StartUpdate(&r);
             d.StartUpdate(&r);
         },
         2},
        {"start, stop, start",
         [](UpdateSystem& d, Receiver& r) {
             d.StartUpdate(&r);
             d.StopUpdate(&r);
             d.StartUpdate(&r);
         },
         2},
    };
    for (const Case& c : cases) {
        Receiver r;
        c.edit(dispatch, r);
        Pass(2);
        EXPECT_EQ(r.calls.size(), c.expectedCalls) << c.name;
        // The receiver dies with this iteration while dispatch lives on, so it is unregistered and
        // one more pass runs while its address is still valid.
        dispatch.StopUpdate(&r);
        Pass();
    }
}

TEST_F(UpdateSystemTest, RegistrationFromInsideCallbacks) {
    Receiver late;
    Receiver self;
    self.onCall = [&](Receiver& me) {
        dispatch.StopUpdate(&me);    // stops itself: this call counts, no later one
        dispatch.StartUpdate(&late); // registered mid-pass: first called next pass
    };
    dispatch.StartUpdate(&self);
    Pass();
    EXPECT_EQ(self.calls.size(), 1u);
    EXPECT_TRUE(late.calls.empty());
    Pass(2);
    EXPECT_EQ(self.calls.size(), 1u);
    EXPECT_EQ(late.calls.size(), 2u);
}

TEST_F(UpdateSystemTest, ThrowingReceiverIsLoggedOnceAndDropped) {
    Engine::Log::Enable(true);
    TestSupport::LogCapture log;
    Receiver a, bad, c;
    bad.onCall = [](Receiver&) { throw std::runtime_error("boom"); };
    // The thrower sits between the other two, so three calls on c show that the exception does not
    // cut the pass short.
    for (Receiver* r : {&a, &bad, &c})
        dispatch.StartUpdate(r);
    Pass(3);
    EXPECT_EQ(a.calls.size(), 3u);
    EXPECT_EQ(c.calls.size(), 3u);
    EXPECT_EQ(bad.calls.size(), 1u);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(errors[0].rfind("[Update] Unhandled ex:: boom Stack: ", 0), 0u) << errors[0];
    // The trace reads as functions in files at lines, down to this test's pass.
    if (Engine::StackTracesAreResolved()) {
        const std::string whole = log.Text();
        EXPECT_NE(whole.find("\n#1 "), std::string::npos) << whole;
        EXPECT_NE(whole.find("TestBody() at "), std::string::npos) << whole;
        // Tied to this file's name, so renaming the file means changing this text.
        EXPECT_NE(whole.find("UpdateSystemTest.cpp:"), std::string::npos) << whole;
    }
    Engine::Log::ResetForTests();
}

TEST_F(UpdateSystemTest, TimeStepIsScaledByTheMultiplier) {
    Receiver r;
    dispatch.StartUpdate(&r);
    // A zero scale still calls the receiver, with 0.5 * 0 = 0; doubling gives 0.5 * 2 = 1. Both
    // are exact in float, so plain equality works.
    dispatch.TimeScaleMultiplier = 0.0f;
    Pass();
    dispatch.TimeScaleMultiplier = 2.0f;
    Pass();
    EXPECT_EQ(r.calls, (std::vector<float>{0.0f, 1.0f}));
}

TEST(UpdateSystemExtTest, WithoutAWorldCallsDoNothing) {
    ECS::World::ResetDefaultWorld();
    Receiver r;
    EXPECT_EQ(Core::UpdateSystemExt::Get(), nullptr);
    EXPECT_NO_THROW(Core::UpdateSystemExt::StartUpdate(&r));
    EXPECT_NO_THROW(Core::UpdateSystemExt::StopUpdate(&r));
}

// In a running game the three passes follow the frame: fixed steps, the
// simulation's per-frame pass, then the late pass.
class UpdateSystemFrameTest : public WorldTests::WorldFixture {
protected:
    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        Core::RegisterCoreSystems(registry);
    }
};

// One object takes part in all three passes and writes to one log, which makes the order across
// passes visible.
struct AllKinds : Core::IUpdatable, Core::IFixedUpdatable, Core::ILateUpdatable {
    std::vector<std::string> log;
    void OnSystemUpdate(float) override { log.push_back("update"); }
    // std::to_string prints six decimals, hence "fixed 0.020000" in the expected log.
    void OnSystemFixedUpdate(float dt) override { log.push_back("fixed " + std::to_string(dt)); }
    void OnSystemLateUpdate(float) override { log.push_back("late"); }
};

TEST_F(UpdateSystemFrameTest, PassesRunInFrameOrder) {
    AllKinds obj;
    Core::UpdateSystemExt::StartUpdate(&obj);
    Core::UpdateSystemExt::StartFixedUpdate(&obj);
    Core::UpdateSystemExt::StartLateUpdate(&obj);
    loop->Time().VirtualFrameTime = 0.04f; // two fixed steps of 0.02 s per frame
    Frames(2);
    const std::vector<std::string> expected{"fixed 0.020000", "fixed 0.020000", "update", "late",
                                            "fixed 0.020000", "fixed 0.020000", "update", "late"};
    EXPECT_EQ(obj.log, expected);
    // Each kind of registration is ended separately, before obj goes out of scope.
    Core::UpdateSystemExt::StopUpdate(&obj);
    Core::UpdateSystemExt::StopFixedUpdate(&obj);
    Core::UpdateSystemExt::StopLateUpdate(&obj);
}

} // namespace
