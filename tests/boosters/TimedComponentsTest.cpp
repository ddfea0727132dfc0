// The countdown of timed entities: ticking by the scaled frame time, the tag at
// zero, no ticks once tagged, and the clean-up a frame later.
#include "BoosterFixture.h"

#include "boosters/TickDurationSystem.h"
#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "core/UpdateSystem.h"

#include <gtest/gtest.h>

namespace BoosterTests {
namespace {

using Boosters::Components::DurationData;
using Boosters::Components::Expired_Tag;

class TimedComponentsTest : public BoosterFixture {
protected:
    ECS::Entity Timed(float seconds) {
        const ECS::Entity e = em().CreateEntity();
        em().AddComponentData(e, DurationData{seconds});
        return e;
    }
    bool Tagged(ECS::Entity e) { return em().HasComponent<Expired_Tag>(e); }
    bool Counting(ECS::Entity e) { return em().HasComponent<DurationData>(e); }
    float Left(ECS::Entity e) { return em().GetComponentData<DurationData>(e).Value; }
};

TEST(TickDurationTest, CountdownRunsOutAtZeroOrBelow) {
    struct Case {
        float Start, Dt, After;
        bool Expired;
    };
    const Case cases[] = {{1.0f, 0.25f, 0.75f, false}, {0.25f, 0.25f, 0.0f, true},
                          {0.1f, 0.25f, -0.15f, true}, {0.0f, 0.0f, 0.0f, true},
                          {-2.0f, 0.1f, -2.1f, true},  {1.0f, 0.0f, 1.0f, false}};
    for (const Case& c : cases) {
        float v = c.Start;
        EXPECT_EQ(Boosters::TickDurationSystem::Tick(v, c.Dt), c.Expired) << c.Start << " - " << c.Dt;
        EXPECT_FLOAT_EQ(v, c.After);
    }
}

TEST_F(TimedComponentsTest, TaggedInTheFrameItRunsOutThenTickedNoMoreAndCleanedUpAfter) {
    const ECS::Entity soon = Timed(0.05f), zero = Timed(0.0f), later = Timed(10.0f);
    Frames(1);
    // A countdown that starts at 0 is tagged in its first update.
    EXPECT_TRUE(Tagged(zero));
    EXPECT_FALSE(Tagged(soon));
    Frames(2);
    ASSERT_TRUE(Tagged(soon));
    const float reached = Left(soon);
    EXPECT_LE(reached, 0.0f);
    // The tag stays until the next after-simulation playback; the countdown stands meanwhile.
    EXPECT_TRUE(Counting(soon));
    Frames(1);
    EXPECT_FALSE(Tagged(soon));
    EXPECT_FALSE(Counting(soon));
    EXPECT_FALSE(Tagged(later));
    EXPECT_NEAR(Left(later), 10.0f - 4.0f / 60.0f, 1e-4f);
    // An entity its owner destroyed while tagged simply disappears.
    const ECS::Entity gone = Timed(0.0f);
    Frames(1);
    ASSERT_TRUE(Tagged(gone));
    em().DestroyEntity(gone);
    Frames(2);
    EXPECT_FALSE(em().Exists(gone));
}

TEST_F(TimedComponentsTest, PausedTimeScaleAndStoppedMatchHoldEveryCountdown) {
    const ECS::Entity e = Timed(1.0f);
    Frames(1);
    const float start = Left(e);
    world->GetExistingSystem<Core::UpdateSystem>()->TimeScaleMultiplier = 0.0f;
    Frames(30);
    EXPECT_FLOAT_EQ(Left(e), start) << "the system runs but counts nothing";
    world->GetExistingSystem<Core::UpdateSystem>()->TimeScaleMultiplier = 1.0f;
    Core::GameManager::SetMatchRunning(false);
    Frames(30);
    EXPECT_FLOAT_EQ(Left(e), start) << "switched off with the match";
    Core::GameManager::SetMatchRunning(true);
    Frames(6);
    EXPECT_NEAR(Left(e), start - 6.0f / 60.0f, 1e-4f);
}

} // namespace
} // namespace BoosterTests
