// The house adverts on screen: the full-screen card follows what the service
// shows for every scripted viewer (watched, closed early, tapped, failing to
// display, never filled), its countdown and close button, and the banner
// strip shown while the service shows it.
#include "ui/EndScreensFixture.h"

#include "ui/HouseAdOverlay.h"
#include "ui/ReviveScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using Core::GameState;

class HouseAdOverlayTest : public UITests::EndScreensFixture {
protected:
    void BuildWithOverlay(Engine::AdOutcome outcome) {
        creatives = {{"fields", "level", "barley_hills", "Ad_PlayBarleyHills", {238, 196, 84, 255}},
                     {"skins", "skin", "default", "Ad_NewHarvesters", {70, 130, 180, 255}}};
        Build(outcome);
        overlay = &UI::HouseAdOverlay::Build(*scene, nullptr, *manager, *house);
        RunSeconds(0.1);
    }
    // A match whose user dies and asks for the revive advert.
    CoreTests::FakeHarvester& AskForRevive() {
        CoreTests::FakeHarvester& user = StartMatch();
        DieIntoReviveOffer(user);
        screens.Revive->reviveBtn->OnClick.OnNext();
        return user;
    }
    bool AdvertShown() const { return overlay->_advertRoot->ActiveSelf(); }
    bool AdvertListed() const {
        const auto names = manager->VisibleScreens();
        return !names.empty() && names.front() == UI::HouseAdOverlay::AdvertName;
    }

    UI::HouseAdOverlay* overlay = nullptr;
};

// What the viewer does, and whether the card is up half a second, two seconds
// and six seconds after the request, and whether the revive came.
struct OverlayCase {
    const char* Name;
    Engine::AdOutcome Outcome;
    bool ShownAtHalf, ShownAtTwo, ShownAtSix;
    bool Revived;
};

class HouseAdOverlayOutcomeTest : public HouseAdOverlayTest,
                                  public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(HouseAdOverlayOutcomeTest, TheCardFollowsTheServiceForEachViewer) {
    const OverlayCase& c = GetParam();
    BuildWithOverlay(c.Outcome);
    CoreTests::FakeHarvester& user = AskForRevive();
    const bool expected[3] = {c.ShownAtHalf, c.ShownAtTwo, c.ShownAtSix};
    const double steps[3] = {0.5, 1.5, 4.0};
    for (int i = 0; i < 3; ++i) {
        RunSeconds(steps[i]);
        EXPECT_EQ(AdvertShown(), expected[i]) << "check " << i;
        EXPECT_EQ(AdvertListed(), expected[i]) << "check " << i;
        EXPECT_EQ(AdvertShown(), house->Current() != nullptr)
            << "the card shows exactly the service's advert";
    }
    EXPECT_EQ(user.ReviveCalls, c.Revived ? 1 : 0);
    EXPECT_FALSE(paused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdOverlayOutcomeTest,
    ::testing::Values(OverlayCase{"Watched", Engine::AdOutcome::Fill, true, true, false, true},
                      // The viewer closes it one second in: no reward.
                      OverlayCase{"ClosedEarly", Engine::AdOutcome::CloseEarly, true, false, false, false},
                      // A tap is a watch; the card stays up to the end.
                      OverlayCase{"Tapped", Engine::AdOutcome::Click, true, true, false, true},
                      OverlayCase{"FailsToDisplay", Engine::AdOutcome::FailDisplay, false, false, false,
                                  false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HouseAdOverlayTest, TheCardShowsTheCreativeAndCountsDownToTheReward) {
    BuildWithOverlay(Engine::AdOutcome::Fill);
    AskForRevive();
    RunSeconds(0.3);
    ASSERT_TRUE(AdvertShown());
    EXPECT_EQ(overlay->_title->GetText(), "Barley Hills awaits: harvest it!");
    EXPECT_TRUE(overlay->_levelPicture->ActiveSelf());
    EXPECT_FALSE(overlay->_skinPicture->ActiveSelf());
    EXPECT_EQ(overlay->_countdown->GetText(), "Reward in 5 s");
    EXPECT_NEAR(overlay->_card->Color.r, 238 / 255.0f, 1e-6);
    RunSeconds(1.0);
    EXPECT_EQ(overlay->_countdown->GetText(), "Reward in 4 s");
    EXPECT_TRUE(overlay->_closeBtn->IsInteractable());
}

TEST_F(HouseAdOverlayTest, TheCloseButtonEndsTheAdvertBeforeItsRewardAndTheNextOneShowsTheNextCreative) {
    BuildWithOverlay(Engine::AdOutcome::Fill);
    CoreTests::FakeHarvester& user = AskForRevive();
    RunSeconds(1.0);
    ASSERT_TRUE(AdvertShown());
    overlay->_closeBtn->OnClick.OnNext();
    RunSeconds(0.1);
    EXPECT_FALSE(AdvertShown());
    EXPECT_EQ(user.ReviveCalls, 0) << "closed before the countdown ended";
    EXPECT_FALSE(paused);

    // The next advert promotes the second creative, a skin.
    RunSeconds(1.0);
    ASSERT_TRUE(house->IsReady(Engine::AdFormat::Rewarded, "c0ffee0000000003"));
    house->Show(Engine::AdFormat::Rewarded, "c0ffee0000000003", "test");
    RunSeconds(0.1);
    ASSERT_TRUE(AdvertShown());
    EXPECT_EQ(overlay->_title->GetText(), "New harvesters to unlock");
    EXPECT_TRUE(overlay->_skinPicture->ActiveSelf());
    EXPECT_FALSE(overlay->_levelPicture->ActiveSelf());
}

// Every frame of an advert on screen after its first, the seconds of its
// countdown ticking down, allocates nothing in the card; nor do the frames of
// a second advert of the other kind. The card's texts are the culture's.
TEST_F(HouseAdOverlayTest, TheCountdownTicksWithoutAllocating) {
    BuildWithOverlay(Engine::AdOutcome::Fill);
    struct Shown {
        Engine::AdFormat Format;
        const char* Unit;
        const char* FirstText;
        const char* LastText;
    };
    const Shown ads[] = {
        {Engine::AdFormat::Rewarded, "c0ffee0000000003", "Reward in 5 s", "Reward in 1 s"},
        {Engine::AdFormat::Interstitial, "c0ffee0000000002", "Closes in 3 s", "Closes in 1 s"}};
    // Twice round: the first round warms what the loop grows once (its lists of calls).
    for (int round = 0; round < 2; ++round)
        for (const Shown& shown : ads) {
            SCOPED_TRACE(std::string(shown.FirstText) + (round == 0 ? ", warming" : ""));
            RunSeconds(1.0);
            ASSERT_TRUE(house->IsReady(shown.Format, shown.Unit));
            house->Show(shown.Format, shown.Unit, "test");
            loop->RunFrame();
            ASSERT_TRUE(AdvertShown());
            EXPECT_EQ(overlay->_countdown->GetText(), shown.FirstText);
            // Frames that start and end with the card up and no reward given on
            // the way: what the service reports when the advert ends is not the card's.
            std::size_t frames = 0, allocations = 0, texts = 0;
            std::string last = overlay->_countdown->GetText();
            for (int guard = 0; guard < 1000 && house->Current() && !house->Current()->RewardGiven; ++guard) {
                TestSupport::AllocationScope scope(TestSupport::AllocationScope::Threads::Current);
                loop->RunFrame();
                if (!house->Current() || house->Current()->RewardGiven) break;
                ++frames;
                allocations += scope.Count();
                if (overlay->_countdown->GetText() != last) {
                    ++texts;
                    last = overlay->_countdown->GetText();
                }
            }
            EXPECT_GE(texts, 2u) << "the countdown ticked while counted";
            EXPECT_EQ(last, shown.LastText);
            if (round == 1) {
                EXPECT_EQ(allocations, 0u) << "over " << frames << " frames";
            }
            RunSeconds(1.0);
            EXPECT_FALSE(AdvertShown());
        }
}

// Filled: the banner loads, shows in its grey and goes when the service hides it; never filled: never shown.
class HouseBannerTest : public HouseAdOverlayTest, public ::testing::WithParamInterface<Engine::AdOutcome> {};

TEST_P(HouseBannerTest, TheBannerShowsWhileTheServiceShowsItInItsGrey) {
    BuildWithOverlay(GetParam());
    const bool filled = GetParam() == Engine::AdOutcome::Fill;
    EXPECT_EQ(overlay->_bannerRoot->ActiveSelf(), filled);
    EXPECT_FALSE(AdvertListed()) << "the banner is no screen";
    if (!filled) return;
    EXPECT_NEAR(overlay->_bannerStrip->Color.r, 35 / 255.0f, 1e-6);
    EXPECT_EQ(overlay->_bannerText->GetText(), "Barley Hills awaits: harvest it!");
    Monetization::AdsController::Instance()->RemoveBanner();
    RunSeconds(0.1);
    EXPECT_FALSE(overlay->_bannerRoot->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, HouseBannerTest,
                         ::testing::Values(Engine::AdOutcome::Fill, Engine::AdOutcome::NoFill));

} // namespace
