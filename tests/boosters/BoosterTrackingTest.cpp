// From a collected pick-up to an active booster: the user's requests act on the
// next frame, a second one of a kind refreshes the first, rivals use by chance
// after a delay and once per life, boosters pause while the user waits for a
// revive and are all dropped at game over, and stacked speed changes combine.
#include "BoosterFixture.h"

#include "boosters/components/DurationData.h"
#include "boosters/kinds/SawBooster.h"
#include "core/signals/GameOverData.h"
#include "core/signals/Hub.h"
#include "support/StrictLog.h"

#include <gtest/gtest.h>

namespace BoosterTests {
namespace {

using Harvesters::HarvesterMachine;

class BoosterTrackingTest : public BoosterFixture {
protected:
    int Requests() {
        return em()
            .CreateEntityQuery(
                {ECS::ComponentType::ReadOnly<Boosters::Components::BoosterActivationRequest>()})
            .CalculateEntityCount();
    }
    float Left(const HarvesterMachine& h, const std::string& id) {
        return Reactions(h).AttachedBooster(Kind(id))->DurationLeft();
    }
    void UserPicksUp(HarvesterMachine& h, const std::string& id) {
        tracking->ProcessPickupFor(h.Entity(), nullptr, PickupOf(id), true);
    }
    void RivalPicksUp(HarvesterMachine& h, const std::string& id, float chance) {
        tracking->ProcessPickupFor(h.Entity(), nullptr, PickupOf(id, chance), false);
    }

    TestSupport::StrictLog strict;
};

TEST_F(BoosterTrackingTest, TheUsersPickUpActsOnTheNextFrameAndASecondOneRefreshesIt) {
    HarvesterMachine& user = Equipped(true);
    Frames(1);
    int used = 0;
    Rx::CompositeDisposable subs;
    Core::Hub::BoosterUsedByPlayer.Subscribe([&] { ++used; }).AddTo(subs);
    UserPicksUp(user, "speed");
    EXPECT_FALSE(Reactions(user).HasBoosterAttached(Kind("speed"))) << "not in the frame of the pick-up";
    Frames(1);
    ASSERT_TRUE(Reactions(user).HasBoosterAttached(Kind("speed")));
    EXPECT_EQ(used, 1);
    Boosters::BoosterLogicBase* first = Reactions(user).AttachedBooster(Kind("speed"));
    Seconds(3.0f);
    ASSERT_LT(Left(user, "speed"), 3.5f);
    UserPicksUp(user, "speed");
    Frames(2);
    // One instance, its countdown back to the full duration, and its change applied once.
    EXPECT_EQ(Reactions(user).AttachedBooster(Kind("speed")), first);
    EXPECT_EQ(Reactions(user).AttachedBoosters().size(), 1u);
    EXPECT_GT(Left(user, "speed"), Kind("speed").GetDuration(false) - 0.1f);
    EXPECT_FLOAT_EQ(user.SpeedMultiplier(), 1.25f);
    EXPECT_EQ(used, 2);
    EXPECT_EQ(Reactions(user).Activations().size(), 2u);
    EXPECT_EQ(Requests(), 0) << "handled requests are destroyed";
}

TEST_F(BoosterTrackingTest, APickUpOfADeadUserIsLost) {
    HarvesterMachine& user = Equipped(true);
    Frames(1);
    UserPicksUp(user, "saw");
    user.CheatDeath();
    Frames(3);
    EXPECT_TRUE(Reactions(user).AttachedBoosters().empty());
    EXPECT_EQ(Requests(), 0);
    // An unknown id is dropped the same way.
    tracking->GenerateUserActivationRequest(user.Entity(), Boosters::BoosterId("no_such_booster"), false);
    Frames(3);
    EXPECT_EQ(Requests(), 0);
}

TEST_F(BoosterTrackingTest, ARivalUsesOneBoosterPerLifeAfterItsDelay) {
    HarvesterMachine& rival = Equipped(false);
    Frames(1);
    // A failed roll (chance 0) leaves it free to try with its next pick-up.
    RivalPicksUp(rival, "speed", 0.0f);
    EXPECT_FALSE(tracking->HasUsedBoosterThisLife(rival.Entity()));
    RivalPicksUp(rival, "speed", 1.0f);
    EXPECT_TRUE(tracking->HasUsedBoosterThisLife(rival.Entity()));
    Frames(2);
    EXPECT_FALSE(Reactions(rival).HasBoosterAttached(Kind("speed"))) << "waits its delay";
    Seconds(Kind("speed").AIUsageDelayMax());
    ASSERT_TRUE(Reactions(rival).HasBoosterAttached(Kind("speed")));
    // Further pick-ups in this life are spent without effect, even once the first has ended.
    Seconds(Kind("speed").GetDuration(false) + 1.0f);
    RivalPicksUp(rival, "invulnerability", 1.0f);
    Seconds(Kind("invulnerability").AIUsageDelayMax() + 1.0f);
    EXPECT_TRUE(Reactions(rival).AttachedBoosters().empty());
    EXPECT_EQ(Requests(), 0);
    // After an explosion it may schedule again.
    rival.CheatDeath();
    EXPECT_FALSE(tracking->HasUsedBoosterThisLife(rival.Entity()));
}

TEST_F(BoosterTrackingTest, ARivalsDelayRunningOutWhileItIsDeadDropsTheUse) {
    HarvesterMachine& rival = Equipped(false);
    Frames(1);
    RivalPicksUp(rival, "speed", 1.0f);
    Frames(1);
    rival.CheatDeath();
    rival.Reset();
    rival.Run();
    // Dead for the whole delay, then alive again: the refused use is not retried.
    rival.CheatDeath();
    Seconds(Kind("speed").AIUsageDelayMax() + 1.0f);
    rival.Reset();
    rival.Run();
    Seconds(2.0f);
    EXPECT_TRUE(Reactions(rival).AttachedBoosters().empty());
    EXPECT_EQ(Requests(), 0);
}

TEST_F(BoosterTrackingTest, GameOverDropsEveryBoosterAndEveryPendingUse) {
    HarvesterMachine& user = Equipped(true);
    HarvesterMachine& rival = Equipped(false, {30.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i)
        user.SpawnTrail(Wheat());
    Frames(1);
    ASSERT_TRUE(Activate(user, "speed"));
    ASSERT_TRUE(Activate(user, "truck_multiplier"));
    ASSERT_TRUE(Activate(user, "mega_reel"));
    RivalPicksUp(rival, "freeze", 1.0f);
    Frames(2);
    ASSERT_EQ(Requests(), 1);
    Core::Hub::GameOver.Fire(Core::GameOverData{});
    Frames(1);
    EXPECT_TRUE(Reactions(user).AttachedBoosters().empty());
    EXPECT_FLOAT_EQ(user.SpeedMultiplier(), 1.0f);
    EXPECT_EQ(user.AmountPerTruckMultiplier(), 1);
    EXPECT_EQ(user.OverrideReelLevel(), -1);
    EXPECT_EQ(Requests(), 0);
    Seconds(Kind("freeze").AIUsageDelayMax() + 1.0f);
    EXPECT_FLOAT_EQ(user.SpeedMultiplier(), 1.0f) << "the rival's freeze never fires";
}

TEST_F(BoosterTrackingTest, StackedSpeedAndFreezeCombineAndEachEndUndoesOnlyItsOwn) {
    // Which booster ends first: the freeze (shorter) or the speed (activated a while before).
    struct Case {
        const char* Name;
        float SpeedHeadStart;
        float WhileBoth, AfterFirstEnds, AfterBoth;
    };
    const Case cases[] = {{"freeze ends first", 0.0f, 0.0f, 1.25f, 1.0f},
                          {"speed ends first", 5.0f, 0.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HarvesterMachine& user = Equipped(true);
        HarvesterMachine& rival = Equipped(false, {30.0f, 0.0f, 0.0f});
        Frames(1);
        ASSERT_TRUE(Activate(user, "speed"));
        Seconds(c.SpeedHeadStart);
        ASSERT_TRUE(Activate(rival, "freeze"));
        Frames(2);
        EXPECT_FLOAT_EQ(user.SpeedMultiplier(), c.WhileBoth);
        const float speedLeft = Left(user, "speed");
        const float freezeLeft = Left(user, "freeze");
        Seconds(std::min(speedLeft, freezeLeft) + 0.2f);
        EXPECT_FLOAT_EQ(user.SpeedMultiplier(), c.AfterFirstEnds);
        Seconds(std::max(speedLeft, freezeLeft) - std::min(speedLeft, freezeLeft) + 0.2f);
        EXPECT_FLOAT_EQ(user.SpeedMultiplier(), c.AfterBoth);
        EXPECT_FLOAT_EQ(rival.SpeedMultiplier(), 1.0f);
        Reactions(user).RemoveAllBoosters();
        Reactions(rival).RemoveAllBoosters();
    }
}

TEST_F(BoosterTrackingTest, AFrozenHarvesterFrozenAgainKeepsOneFreezeWithTheNewDuration) {
    HarvesterMachine& user = Equipped(true);
    HarvesterMachine& rival = Equipped(false, {30.0f, 0.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(Activate(rival, "freeze"));
    Seconds(2.0f);
    ASSERT_TRUE(Activate(rival, "freeze"));
    Frames(2);
    EXPECT_EQ(Reactions(user).AttachedBoosters().size(), 1u);
    EXPECT_GT(Left(user, "freeze"), Kind("freeze").GetDuration(false) - 0.1f);
    EXPECT_FLOAT_EQ(user.SpeedMultiplier(), 0.0f);
}

TEST_F(BoosterTrackingTest, BoostersPauseWhileTheUserWaitsForARevive) {
    HarvesterMachine& user = Equipped(true);
    Frames(1);
    ASSERT_TRUE(Activate(user, "saw"));
    Frames(2);
    auto* saw = dynamic_cast<Boosters::SawBooster*>(Reactions(user).AttachedBooster(Kind("saw")));
    ASSERT_NE(saw, nullptr);
    // The user's first death: it may be revived, so its boosters wait with the match clock.
    user.CheatDeath();
    Core::GameManager::SetMatchRunning(false);
    EXPECT_TRUE(Reactions(user).IsPaused());
    const float left = Left(user, "saw");
    Seconds(20.0f);
    EXPECT_TRUE(Reactions(user).HasBoosterAttached(Kind("saw")));
    EXPECT_FLOAT_EQ(Left(user, "saw"), left);
    // Revived: play goes on, and so do the boosters.
    user.Revive();
    Core::GameManager::SetMatchRunning(true);
    Core::Hub::GameplayEntered.Fire(Core::GameState::GamePlay);
    EXPECT_FALSE(Reactions(user).IsPaused());
    Seconds(1.0f);
    EXPECT_LT(Left(user, "saw"), left);
    // A second death is final: every booster goes.
    user.CheatDeath();
    EXPECT_TRUE(Reactions(user).AttachedBoosters().empty());
}

} // namespace
} // namespace BoosterTests
