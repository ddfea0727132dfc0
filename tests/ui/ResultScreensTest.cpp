// The result screens of a match: when the multiplier is offered, what each
// screen records and shows, the multiplier advert (its reward arriving before
// its close notice), the offer going when adverts do, and collect with and
// without an interstitial - each leading once to the rate-us state.
#include "ui/EndScreensFixture.h"

#include "ui/GOHarvestPanelUI.h"
#include "ui/GOPlantItemUI.h"
#include "ui/GameOverUI.h"
#include "ui/PercentBar.h"
#include "ui/TimeoutUI.h"

#include "core/IngameManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Core::GameState;
using UI::ResultScreenUI;

TEST(ResultScreenRuleTest, TheMultiplierIsOfferedOnlyWithinItsChanceBeforeTheLastFieldWithAnAdvertReady) {
    struct Case {
        float Chance, Draw;
        int Level, Levels;
        bool Ready, Offered;
    } cases[] = {
        {0.5f, 0.5f, 1, 3, true, true},   // a draw equal to the chance still offers
        {0.5f, 0.51f, 1, 3, true, false}, // above it does not
        {1.0f, 1.0f, 2, 3, true, true},   // every draw
        {0.0f, 0.0f, 1, 3, true, true},   // a draw of exactly 0 at chance 0
        {0.0f, 0.01f, 1, 3, true, false}, {1.0f, 0.0f, 3, 3, true, false}, // the last field never offers
        {1.0f, 0.0f, 0, 3, true, true},   // an unknown field (number 0) is not the last
        {1.0f, 0.0f, 1, 3, false, false}, // no advert ready
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultScreenUI::OffersMultiplier(c.Chance, c.Draw, c.Level, c.Levels, c.Ready), c.Offered)
            << "chance " << c.Chance << " draw " << c.Draw << " level " << c.Level << "/" << c.Levels
            << " ready " << c.Ready;
}

class ResultScreensTest : public UITests::EndScreensFixture {
protected:
    // Ends a match on the first field (of two) by collision, with a best of 40 % already saved.
    void EndByCollision() {
        Progress::GameData::SetBestPercentLevel("meadow", 40.0f);
        CoreTests::FakeHarvester& user = StartMatch();
        user.Revived = true; // its one revive is used: this death ends the match
        Explode(user);
        ASSERT_TRUE(RunUntil(GameState::GameOver));
    }
    void EndByTimeout() {
        StartMatch(0.5f);
        ASSERT_TRUE(RunUntil(GameState::GameOver));
    }
    int RateUsEntries() const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), "State:GameOver>RateUs"));
    }
    static bool Shown(Engine::Button* b) { return b->Object().ActiveSelf(); }
    UI::GameOverUI& Collision() { return *screens.Collision; }
    UI::TimeoutUI& Timeout() { return *screens.Timeout; }
};

TEST_F(ResultScreensTest, TheCollisionResultShowsTheShareAgainstTheBestAndThePlantsEarned) {
    Build();
    EndByCollision();
    ASSERT_TRUE(Collision().IsShowing());
    EXPECT_FALSE(Timeout().IsShowing());
    EXPECT_TRUE(Traced("GameOver:Collision"));
    // A lower share leaves the saved best as it was; both are shown.
    EXPECT_FLOAT_EQ(Progress::GameData::GetBestPercentOfLevel("meadow"), 40.0f);
    EXPECT_EQ(Collision().percentBar->valueText->GetText(), "23.4%");
    EXPECT_EQ(Collision().percentBar->_bestText->GetText(), "Best 40.0%");
    EXPECT_NEAR(Collision().percentBar->valueImage->FillAmount, 0.234f, 1e-5);
    // One row per kind in the order they were gathered; the other rows hidden.
    const auto& rows = Collision().harvestPanelUI->plantItems;
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->Object().ActiveSelf());
    EXPECT_EQ(rows[0]->earnedCountText->GetText(), "x30");
    EXPECT_EQ(rows[1]->earnedCountText->GetText(), "x12");
    EXPECT_FALSE(rows[2]->Object().ActiveSelf());
    const int m = Collision().DrawnMultiplier();
    EXPECT_TRUE(m == 3 || m == 5 || m == 10) << m;
    EXPECT_EQ(flow.Ingame->RewardMultiplier, m);
}

TEST_F(ResultScreensTest, AHigherShareBecomesTheBest) {
    Build();
    Progress::GameData::SetBestPercentLevel("meadow", 10.0f);
    StartMatch(0.5f);
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    EXPECT_FLOAT_EQ(Progress::GameData::GetBestPercentOfLevel("meadow"), 23.4f);
}

TEST_F(ResultScreensTest, TheMultiplierRewardArrivingBeforeTheCloseNoticeCreditsItOnceAndGoesOnOnce) {
    Build();
    EndByCollision();
    ASSERT_TRUE(Collision().Offering());
    EXPECT_TRUE(Shown(Collision()._multiCollectBtn));
    EXPECT_FALSE(Shown(Collision()._collectBtn)) << "the plain button waits";
    EXPECT_EQ(Collision()._rewardMultiplierText->GetText(),
              "Get X" + std::to_string(Collision().DrawnMultiplier()));
    RunSeconds(1.6);
    EXPECT_TRUE(Shown(Collision()._collectBtn)) << "after 1.5 s both buttons stand";
    EXPECT_TRUE(Shown(Collision()._multiCollectBtn));

    const std::string placement = Collision().CollectStr();
    Collision()._multiCollectBtn->OnClick.OnNext();
    Collision()._collectBtn->OnClick.OnNext(); // ignored while the advert is asked for
    EXPECT_EQ(RateUsEntries(), 0);
    // The house advert grants its reward when its countdown ends, then reports its close.
    RunSeconds(6.0);
    EXPECT_TRUE(flow.Ingame->HasRewardMultiplier);
    EXPECT_EQ(RateUsEntries(), 1);
    EXPECT_FALSE(Collision().IsShowing());
    EXPECT_TRUE(Tracked("rewarded " + placement + " watched")) << ::testing::PrintToString(tracked);
    EXPECT_EQ(std::count(tracked.begin(), tracked.end(), "rewarded " + placement + " cancelled"), 0);
    EXPECT_NE(std::find(recorder->Seen.begin(), recorder->Seen.end(),
                        "available rewarded " + placement + " success"),
              recorder->Seen.end());
}

TEST_F(ResultScreensTest, AMultiplierAdvertClosedEarlyGoesOnWithoutTheMultiplier) {
    Build(Engine::AdOutcome::CloseEarly);
    EndByCollision();
    ASSERT_TRUE(Collision().Offering());
    Collision()._multiCollectBtn->OnClick.OnNext();
    RunSeconds(3.0);
    EXPECT_FALSE(flow.Ingame->HasRewardMultiplier);
    EXPECT_EQ(RateUsEntries(), 1);
    EXPECT_TRUE(Tracked("rewarded " + Collision().CollectStr() + " cancelled"));
}

TEST_F(ResultScreensTest, TheTimeoutOfferUsesItsOwnPlacementWhateverTheMultiplier) {
    Build();
    Timeout()._rewardMultipliers = {10};
    Timeout()._multiplierRewardChance = 1.0f;
    EndByTimeout();
    ASSERT_TRUE(Timeout().IsShowing());
    EXPECT_FALSE(Collision().IsShowing());
    ASSERT_TRUE(Timeout().Offering());
    EXPECT_EQ(Timeout().DrawnMultiplier(), 10);
    EXPECT_EQ(Timeout()._rewardMultiplierText->GetText(), "Get X10");
    Timeout()._multiCollectBtn->OnClick.OnNext();
    RunSeconds(6.0);
    EXPECT_TRUE(Tracked("rewarded collect_x2 watched")) << ::testing::PrintToString(tracked);
    EXPECT_EQ(flow.Ingame->RewardMultiplier, 10);
}

TEST_F(ResultScreensTest, TheOfferGoesWhenAdvertsDoAndTheLastFieldHasNone) {
    Build();
    EndByCollision();
    ASSERT_TRUE(Collision().Offering());
    network.Reachable = false;
    RunSeconds(0.1);
    EXPECT_FALSE(Shown(Collision()._multiCollectBtn));
    EXPECT_TRUE(Shown(Collision()._collectBtn));
    Collision()._multiCollectBtn->OnClick.OnNext();
    EXPECT_FALSE(Collision().RewardedRequested()) << "no advert, no request";
}

TEST_F(ResultScreensTest, OnTheLastFieldTheCollisionResultNeverOffers) {
    Build();
    CoreTests::FakeHarvester& user = AddPlayer();
    EnterFrozenGamePlay(60.0f, "hills");
    Resume();
    user.Revived = true;
    Explode(user);
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    ASSERT_TRUE(Collision().IsShowing());
    EXPECT_FALSE(Collision().Offering());
    EXPECT_FALSE(Shown(Collision()._multiCollectBtn));
    EXPECT_TRUE(Shown(Collision()._collectBtn));
}

// Collect: the interstitial when its rules allow one, and in every case straight on to rate-us.
struct CollectCase {
    const char* Name;
    int InterstitialSessions; // sessions needed before an interstitial
    const char* Available;    // what analytics hears
    const char* Tracked;      // the interstitial's end, or nullptr
};

class CollectTest : public ResultScreensTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CollectTest, CollectMovesOnAtOnceWithOrWithoutAnInterstitial) {
    const CollectCase& c = GetParam();
    monetization._localProperties.back() = Setting("Ads_Interstitial_Sessions", c.InterstitialSessions);
    monetization.PushLocalDefaults();
    monetization._localProperties[0] = Setting("GameOver_AdsMultiplierChance", 0.0f);
    monetization.PushLocalDefaults();
    Build();
    EndByCollision();
    ASSERT_TRUE(Shown(Collision()._collectBtn));
    Collision()._collectBtn->OnClick.OnNext();
    EXPECT_EQ(RateUsEntries(), 1) << "on without waiting for the advert";
    EXPECT_FALSE(Collision().IsShowing());
    EXPECT_NE(std::find(recorder->Seen.begin(), recorder->Seen.end(), c.Available), recorder->Seen.end())
        << ::testing::PrintToString(recorder->Seen);
    RunSeconds(4.0);
    if (c.Tracked)
        EXPECT_TRUE(Tracked(c.Tracked)) << ::testing::PrintToString(tracked);
    else
        EXPECT_TRUE(tracked.empty()) << ::testing::PrintToString(tracked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectTest,
    ::testing::Values(CollectCase{"InterstitialShown", 0, "available interstitial collect success",
                                  "interstitial collect watched"},
                      // One session played (this match), two needed.
                      CollectCase{"TooFewSessions", 2, "available interstitial collect not_available",
                                  nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
