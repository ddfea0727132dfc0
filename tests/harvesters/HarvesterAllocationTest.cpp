// A warmed-up frame of running harvesters with trails allocates nothing.
#include "HarvesterFixture.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace HarvesterTests {
namespace {

class HarvesterAllocationTest : public HarvesterFixture {};

TEST_F(HarvesterAllocationTest, WarmFramesOfTurningHarvestersWithTrucksAllocateNothing) {
    Harvesters::HarvesterMachine& a = Spawn(false, {0, 0, 0}, 0.0f);
    Harvesters::HarvesterMachine& b = Spawn(true, {60, 0, 0}, 90.0f);
    a.GatherHarvestable(Wheat(), 2250);
    b.GatherHarvestable(Corn(), 1500);
    // A wall the look-ahead keeps seeing while both circle.
    Wall({30, 0, 40}, {200, 4, 1});
    auto turn = [&](int frame) {
        a.TurnTo(static_cast<float>((frame * 3) % 360));
        b.TurnTo(static_cast<float>((frame * 5) % 360));
    };
    for (int i = 0; i < 600; ++i) {
        turn(i);
        Frames(1);
    }
    TestSupport::AllocationScope scope;
    for (int i = 600; i < 660; ++i) {
        turn(i);
        Frames(1);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
}

} // namespace
} // namespace HarvesterTests
