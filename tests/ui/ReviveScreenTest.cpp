// The revive offer: its countdown and decline button, and every way it ends -
// an advert watched (revive), closed early or failing, the decline button, the
// countdown running out, the connection lost - each leaving the match in the
// right state with the pause released.
#include "ui/EndScreensFixture.h"

#include "ui/ReviveScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using Core::GameState;

class ReviveScreenTest : public UITests::EndScreensFixture {
protected:
    UI::ReviveScreen& Offer() { return *screens.Revive; }
    bool DeclineShown() { return Offer().noThanksBtn->Object().ActiveSelf(); }
};

TEST_F(ReviveScreenTest, TheCountdownShowsWholeSecondsAndTheDeclineButtonWithThreeAndAHalfLeft) {
    Build();
    CoreTests::FakeHarvester& user = StartMatch();
    DieIntoReviveOffer(user);
    ASSERT_TRUE(Offer().IsActive());
    EXPECT_TRUE(paused) << "the match waits while the offer is open";
    EXPECT_EQ(Offer().timerText->GetText(), "5");
    EXPECT_FALSE(DeclineShown());

    // Just under a second in: still 5 (rounded up); then 4.
    RunSeconds(0.95);
    EXPECT_EQ(Offer().timerText->GetText(), "5");
    RunSeconds(0.1);
    EXPECT_EQ(Offer().timerText->GetText(), "4");
    EXPECT_NEAR(Offer().timerImage->FillAmount, Offer().TimerCounter() / 5.0f, 1e-6);
    EXPECT_FALSE(DeclineShown());
    RunSeconds(0.4); // 1.45 s in
    EXPECT_FALSE(DeclineShown());
    RunSeconds(0.07); // past 1.5 s: 3.5 s left
    EXPECT_TRUE(DeclineShown());
    EXPECT_LE(Offer().TimerCounter(), 3.5f);
}

// How an offer ends: what the player does, what the advert does, and where the match is then.
struct EndCase {
    const char* Name;
    Engine::AdOutcome Advert;
    enum class Act { Nothing, Decline, Revive, CutNetwork } Action;
    GameState Then;
    const char* Tracked; // nullptr: no advert was tracked
};

class ReviveEndTest : public ReviveScreenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ReviveEndTest, EachWayOutLeavesTheMatchWhereItBelongsAndThePauseReleased) {
    const EndCase& c = GetParam();
    Build(c.Advert);
    CoreTests::FakeHarvester& user = StartMatch();
    DieIntoReviveOffer(user);
    ASSERT_TRUE(Offer().IsActive());
    RunSeconds(2.0); // the decline button is up
    switch (c.Action) {
    case EndCase::Act::Decline:
        Offer().noThanksBtn->OnClick.OnNext();
        break;
    case EndCase::Act::Revive:
        Offer().reviveBtn->OnClick.OnNext();
        EXPECT_FALSE(Offer().reviveBtn->Interactable) << "one request at a time";
        Offer().reviveBtn->OnClick.OnNext();
        break;
    case EndCase::Act::CutNetwork:
        network.Reachable = false;
        break;
    case EndCase::Act::Nothing:
        break;
    }
    // Long enough for the countdown and the advert (5 s of video) to end.
    RunSeconds(8.0);

    EXPECT_EQ(gm->CurrentState(), c.Then);
    EXPECT_FALSE(Offer().IsActive());
    EXPECT_FALSE(paused);
    EXPECT_EQ(user.ReviveCalls, c.Then == GameState::GamePlay ? 1 : 0);
    EXPECT_EQ(Traced("ReviveCancelled"), c.Then == GameState::GameOver);
    if (c.Tracked)
        EXPECT_TRUE(Tracked(c.Tracked)) << ::testing::PrintToString(tracked);
    else
        EXPECT_TRUE(tracked.empty()) << ::testing::PrintToString(tracked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviveEndTest,
    ::testing::Values(EndCase{"CountdownRunsOut", Engine::AdOutcome::Fill, EndCase::Act::Nothing,
                              GameState::GameOver, nullptr},
                      EndCase{"Declined", Engine::AdOutcome::Fill, EndCase::Act::Decline, GameState::GameOver,
                              nullptr},
                      // The advert lasts as long as the offer's own countdown: the state's timer
                      // is stopped when it is asked for, so the reward still revives.
                      EndCase{"AdvertWatched", Engine::AdOutcome::Fill, EndCase::Act::Revive,
                              GameState::GamePlay, "rewarded revive watched"},
                      // A tap reports a watch, then the reward reports another: one revive.
                      EndCase{"AdvertTapped", Engine::AdOutcome::Click, EndCase::Act::Revive,
                              GameState::GamePlay, "rewarded revive clicked"},
                      EndCase{"AdvertClosedEarly", Engine::AdOutcome::CloseEarly, EndCase::Act::Revive,
                              GameState::GameOver, "rewarded revive cancelled"},
                      EndCase{"AdvertFailsToShow", Engine::AdOutcome::FailDisplay, EndCase::Act::Revive,
                              GameState::GameOver, "rewarded revive cancelled"},
                      EndCase{"ConnectionLost", Engine::AdOutcome::Fill, EndCase::Act::CutNetwork,
                              GameState::GameOver, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ReviveScreenTest, WithoutAReadyAdvertTheOfferNeverOpens) {
    Build(Engine::AdOutcome::NoFill);
    CoreTests::FakeHarvester& user = StartMatch();
    Explode(user);
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    EXPECT_FALSE(Offer().IsActive());
    EXPECT_TRUE(Traced("State:GamePlay>Revive"));
    EXPECT_FALSE(paused);
}

} // namespace
