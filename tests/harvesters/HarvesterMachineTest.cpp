// Movement, course and the wall look-ahead of a harvester.
#include "HarvesterFixture.h"

#include "engine/scene/Transform.h"
#include "harvesters/components/IsAlive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace HarvesterTests {
namespace {

using Harvesters::HarvesterMachine;
using Harvesters::Steerer;

class HarvesterMachineTest : public HarvesterFixture {};

TEST_F(HarvesterMachineTest, RunningHarvesterAdvancesItsSpeedPerSecondAlongItsFacing) {
    HarvesterMachine& h = Spawn(false, {0, 0, 0}, 90.0f);
    Frames(60);
    const glm::vec3 p = h.Position();
    // One second of frames at 19 units per second, facing +x.
    EXPECT_NEAR(p.x, 19.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_TRUE(h.IsRunning());
}

// The object is switched off before a frame has run, so its entity never arrives. State queries
// must cope with that: the machine counts as dead, is neither player nor invulnerable, and Run
// does not get it moving.
TEST_F(HarvesterMachineTest, HarvesterWithoutEntityIsDeadAndDoesNotMove) {
    auto& obj = scene->Instantiate(Harvesters::HarvesterTemplates::RivalHarvester);
    obj.SetActive(false);
    HarvesterMachine& h = *obj.GetComponent<HarvesterMachine>();
    EXPECT_TRUE(h.IsDead());
    EXPECT_FALSE(h.IsPlayer());
    EXPECT_FALSE(h.IsInvulnerable());
    h.Run();
    Frames(10);
    EXPECT_EQ(h.Position(), glm::vec3(0.0f));
}

// IsDead is right immediately after Spawn, while the tag waits for the next frame's playback. Code
// that looks for IsAlive in the spawning frame will not find it yet.
TEST_F(HarvesterMachineTest, IsAliveTagFollowsOnePlaybackLater) {
    HarvesterMachine& h = Spawn(false);
    EXPECT_FALSE(h.IsDead());
    EXPECT_FALSE(em().HasComponent<Harvesters::IsAlive>(h.Entity()));
    Frames(1);
    EXPECT_TRUE(em().HasComponent<Harvesters::IsAlive>(h.Entity()));
}

// A forced course skips the gradual turn: direction and transform yaw both change without a frame
// in between, and -30 is stored as 330.
TEST_F(HarvesterMachineTest, ForcedCourseIsFacedAtOnceAndNormalised) {
    HarvesterMachine& h = Spawn(false);
    h.GetSteerer().SetCourse(-30.0f, true);
    EXPECT_FLOAT_EQ(h.CurrentDirection(), 330.0f);
    EXPECT_NEAR(h.MachineTransform().Yaw(), 330.0f, 1e-3f);
}

// Allowed course ranges per wall side: which requests pass.
struct RangeCase {
    Field::EWallSide Side;
    float Course;
    bool Accepted;
};

class AllowedCourseTest : public HarvesterMachineTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AllowedCourseTest, NearWallsFilterNonForcedRequests) {
    const RangeCase c = GetParam();
    HarvesterMachine& h = Spawn(false);
    Steerer& s = h.GetSteerer();
    // Fills the steerer's two limits directly, as if the harvester stood near a wall on that side,
    // so no wall has to be built.
    Steerer::AllowedRangeFor(c.Side, s.m_MinAllowedCourse, s._maxAllowedCourse);
    // No row requests 45, so a target still at 45 afterwards shows that the request was dropped.
    s.SetTargetCourse(45.0f);
    s.SetCourse(c.Course, false);
    EXPECT_FLOAT_EQ(s.TargetCourse(), c.Accepted ? c.Course : 45.0f);
}

// Courses heading into the wall are refused; those leading away or along it pass. Near the right
// wall 90 runs straight into it, while 0 runs alongside. Near the bottom wall 300 passes although
// it is larger than the refused 180, so the allowed range runs through 0. In a corner both walls
// count: at the bottom right, 10 leads off the bottom but still drifts right and is refused,
// whereas 280 leaves both.
INSTANTIATE_TEST_SUITE_P(Sides, AllowedCourseTest,
                         ::testing::Values(RangeCase{Field::EWallSide::Right, 90.0f, false},
                                           RangeCase{Field::EWallSide::Right, 200.0f, true},
                                           RangeCase{Field::EWallSide::Right, 0.0f, true},
                                           RangeCase{Field::EWallSide::Top, 10.0f, false},
                                           RangeCase{Field::EWallSide::Top, 180.0f, true},
                                           RangeCase{Field::EWallSide::Bottom, 300.0f, true},
                                           RangeCase{Field::EWallSide::Bottom, 180.0f, false},
                                           RangeCase{Field::EWallSide::BtmRight, 280.0f, true},
                                           RangeCase{Field::EWallSide::BtmRight, 10.0f, false},
                                           RangeCase{Field::EWallSide::TopLeft, 135.0f, true},
                                           RangeCase{Field::EWallSide::TopLeft, 200.0f, false},
                                           RangeCase{Field::EWallSide::Unknown, 123.0f, true}));

// The same request is made twice to a stopped harvester. It is dropped while the match runs,
// leaving the target at 0, and accepted once the match flag is off.
TEST_F(HarvesterMachineTest, TurnRequestsOfAStoppedHarvesterAreIgnoredDuringAMatchOnly) {
    HarvesterMachine& h = Spawn(false);
    h.Stop();
    h.TurnTo(120.0f);
    EXPECT_FLOAT_EQ(h.GetSteerer().TargetCourse(), 0.0f);
    Core::GameManager::SetMatchRunning(false);
    h.TurnTo(120.0f);
    EXPECT_FLOAT_EQ(h.GetSteerer().TargetCourse(), 120.0f);
}

TEST_F(HarvesterMachineTest, RivalTurnsAtItsRateWhileTheUserBlendsTowardsTheTarget) {
    HarvesterMachine& rival = Spawn(false);
    HarvesterMachine& user = Spawn(true, {50, 0, 0});
    const float dt = 1.0f / 60.0f;
    // Turn radius 20 at speed 19: 0.1512 revolutions per second.
    const float rate = 19.0f / (20.0f * 6.2831855f);
    for (HarvesterMachine* h : {&rival, &user})
        h->GetSteerer().SetTargetCourse(90.0f);
    // UpdateCourse is called directly, so exactly one step of known length is measured and no
    // frame adds a turn of its own.
    rival.GetSteerer().UpdateCourse(dt);
    user.GetSteerer().UpdateCourse(dt);
    // Degrees per revolution-per-second as the design gives them.
    EXPECT_NEAR(rival.CurrentDirection(), rival.GetSteerer()._extraTurningSpeed * rate * dt, 1e-4f);
    // The user covers a fraction rate * dt of the angle still to go: 90 * 0.1512 / 60 is about
    // 0.227 degrees in this step. The step depends on the remaining angle, whereas the rival's
    // depends on its turning speed.
    EXPECT_NEAR(user.CurrentDirection(), 90.0f * rate * dt, 1e-4f);
}

TEST_F(HarvesterMachineTest, RunTwiceRunsOnceAndStopOnAStoppedHarvesterPublishesNothing) {
    int spawned = 0, stopped = 0;
    Rx::CompositeDisposable subs;
    // Subscribed before Spawn, because Spawn already calls Run and that first announcement has to
    // be counted.
    Core::Hub::HarvesterSpawned.Subscribe([&](HarvesterMachine*) { ++spawned; }).AddTo(subs);
    HarvesterMachine& h = Spawn(false);
    h.OnStop().Subscribe([&] { ++stopped; }).AddTo(subs);
    h.Run();
    EXPECT_EQ(spawned, 1);
    h.Stop();
    h.Stop();
    EXPECT_EQ(stopped, 1);
    // Stopping also takes the harvester off the shared list of running parts.
    EXPECT_FALSE(Harvesters::HarvesterObjSystem::Parts().Contains(&h));
}

// The wall look-ahead's course arithmetic.
struct LookAheadCase {
    float Course;
    float NormalAngle;
    bool LeftBlocked, RightBlocked;
    float Expected;
};

// LookAheadCourse is static and works on numbers alone, so these cases need no world.
class LookAheadTest : public ::testing::TestWithParam<LookAheadCase> {};

TEST_P(LookAheadTest, TurnsAlongTheWall) {
    const LookAheadCase c = GetParam();
    // The smallest useful turn is the angle whose tangent is 3 / 16, about 10.62 degrees. A
    // snapped course closer than this to the current one is moved on by another quarter turn.
    const float minAngle = Harvesters::ScanData::MinScanAngleFor(3.0f, 16.0f);
    EXPECT_FLOAT_EQ(
        HarvesterMachine::LookAheadCourse(c.Course, c.NormalAngle, c.LeftBlocked, c.RightBlocked, minAngle),
        c.Expected);
}

// In these rows a positive normal angle turns right and a negative one left, unless a blocked side
// decides. The result is then snapped to a multiple of 90, down for a positive normal angle and up
// for a negative one. From 37 with the right blocked, 37 - 90 is 307, snapped down to 270. The
// expected 360 shows that the result is not folded back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookAheadTest,
    ::testing::Values(LookAheadCase{37.0f, 20.0f, false, true, 270.0f}, // right blocked: −90, snapped down
                      LookAheadCase{89.0f, 10.0f, false, false, 0.0f},  // 179 → 90 is too close to 89: 0
                      LookAheadCase{0.0f, 180.0f, false, false, 90.0f}, // head-on: a right turn
                      LookAheadCase{10.0f, -170.0f, false, false, 360.0f}, // −90 → 280, snapped up to 360
                      LookAheadCase{10.0f, -170.0f, true, false,
                                    180.0f}, // left blocked: +90 → 100, snapped up
                      LookAheadCase{180.0f, 180.0f, true, true, 90.0f})); // both blocked: −90

TEST(ScanDataTest, MinimumScanAngleOfTheDefaults) {
    EXPECT_NEAR(Harvesters::ScanData::MinScanAngleFor(3.0f, 16.0f), 10.619655f, 1e-5f);
    Harvesters::ScanData fresh;
    // A new ScanData has no angle worked out yet and marks that with NaN. NaN is unequal even to
    // itself, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(fresh._minScanAngle));
}

TEST_F(HarvesterMachineTest, WallAheadTurnsTheHarvesterAwayAndNothingAheadChangesNothing) {
    HarvesterMachine& h = Spawn(false, {0, 0, 0}, 0.0f);
    float c = 0.0f;
    EXPECT_FALSE(h.CheckBoundCollision(c));
    // A wall across the way 10 ahead; the ray meets it head-on.
    Wall({0, 0, 10}, {40, 2, 1});
    // No physics step runs between creating the wall and the query, so the new box has to be
    // synced by hand before the ray can meet it.
    Engine::Physics::PhysicsWorld::Of(*loop).SyncTransforms();
    EXPECT_TRUE(h.WillHitBounds());
    // WillHitBounds does more than answer: it also gives the steerer its new target. Heading 0 met
    // head-on gives the right turn to 90.
    EXPECT_FLOAT_EQ(h.GetSteerer().TargetCourse(), 90.0f);
}

} // namespace
} // namespace HarvesterTests
