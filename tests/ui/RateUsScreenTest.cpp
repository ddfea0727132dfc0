// The rate-us prompt: the automatic rule (sessions before a first refusal, a
// day and field unlocks after each refusal, never after a rating), and what
// rating and refusing do to the saved values, the store page and the way on
// to the main menu - from a match and from the settings panel.
#include "ui/EndScreensFixture.h"

#include "ui/RateUsScreen.h"
#include "ui/StarButton.h"

#include "engine/app/AppLoop.h"
#include "engine/services/StorePage.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "progress/GameData.h"

#include <gtest/gtest.h>

namespace {

using Core::GameState;
using Progress::GameData;
using UI::RateUsScreen;

constexpr std::int64_t Day = 86400;
constexpr std::int64_t Now = 1'700'000'000;

TEST(RateUsRuleTest, EveryRuleOfTheAutomaticPrompt) {
    const RateUsScreen::Thresholds t{3, 2, 4};
    struct Case {
        const char* Name;
        RateUsScreen::History History;
        bool Shown;
    } cases[] = {
        {"two sessions, three needed", {false, false, false, 0, 0, 2}, false},
        {"three sessions", {false, false, false, 0, 0, 3}, true},
        {"rated once: never again", {true, false, false, 0, 99, 99}, false},
        {"refused once, a day and two unlocks later", {false, true, false, Now - Day, 2, 99}, true},
        {"refused once, a second short of a day", {false, true, false, Now - Day + 1, 2, 99}, false},
        {"refused once, one unlock short", {false, true, false, Now - Day, 1, 99}, false},
        {"refused twice: two unlocks no longer do", {false, true, true, Now - 2 * Day, 2, 99}, false},
        {"refused twice, four unlocks after a day", {false, true, true, Now - Day, 4, 99}, true},
        {"refused twice, four unlocks within the day", {false, true, true, Now - 60, 4, 99}, false},
        {"sessions count only before the first refusal", {false, true, false, Now - Day, 0, 99}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RateUsScreen::ShouldShowRateUs(c.History, t, Now, Day), c.Shown) << c.Name;
}

TEST(StorePageTest, OnlyAppIdentifiersMakeAStorePage) {
    for (const char* good : {"games.cropchain.app", "com.example_2.game", "abc"})
        EXPECT_TRUE(Engine::IsStoreAppId(good)) << good;
    for (const char* bad : {"", "ab", "1games.app", "games..app", "games.app.", "https://evil.example",
                            "games.app&id=x", "games app", "games/app"})
        EXPECT_FALSE(Engine::IsStoreAppId(bad)) << bad;
    EXPECT_NE(Engine::StorePageUrl("games.cropchain.app").find("games.cropchain.app"), std::string::npos);
}

class RateUsScreenTest : public UITests::EndScreensFixture {
protected:
    void SetUp() override {
        EndScreensFixture::SetUp();
        Build();
        Prompt()._storePage = &store;
        Prompt()._clock = [] { return Now; };
    }
    RateUsScreen& Prompt() { return *screens.RateUs; }
    // Back at the main menu after a match's end, the way the game gets there.
    void ReachRateUsAfterAMatch() {
        gm->ShowRateUs();
        RunSeconds(2.0); // the show animation
    }
    void Press(int star) { Prompt()._starButtons[static_cast<std::size_t>(star)]->_button->OnClick.OnNext(); }

    Engine::RecordingStorePage store;
};

TEST_F(RateUsScreenTest, OnTheWayToTheMenuThePromptOpensOnlyWhenTheRuleSaysSo) {
    GameData::SetTotalSessionsPlayed(2);
    ReachRateUsAfterAMatch();
    EXPECT_FALSE(Prompt().IsShowing());
    EXPECT_EQ(gm->CurrentState(), GameState::MainMenu) << "hidden at once, straight on to the menu";

    GameData::SetTotalSessionsPlayed(3);
    ReachRateUsAfterAMatch();
    EXPECT_TRUE(Prompt().IsShowing());
    EXPECT_EQ(gm->CurrentState(), GameState::RateUs) << "the menu waits for the answer";
    EXPECT_EQ(Prompt().ShowReason(), RateUsScreen::AutoReason);
    EXPECT_FALSE(Prompt().RateEnabled()) << "rate waits for a star";
    EXPECT_FLOAT_EQ(Prompt()._cg->Alpha, 1.0f);
}

TEST_F(RateUsScreenTest, AStarLightsItselfAndTheOnesBeforeIt) {
    Core::Hub::ShowRateUs.Fire(true, false);
    Press(2);
    EXPECT_EQ(Prompt().SelectedIndex(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Prompt()._starButtons[static_cast<std::size_t>(i)]->State(), i <= 2) << i;
    EXPECT_TRUE(Prompt().RateEnabled());
    Press(0); // a lower star clears the ones above
    EXPECT_FALSE(Prompt()._starButtons[1]->State());
    EXPECT_TRUE(Prompt()._starButtons[0]->State());
}

// Without a clock of its own the prompt reads the loop's calendar: on the virtual
// clock a refusal is stamped with the run's time, so seeded runs store the same
// value, and a day of that calendar later the prompt may come back.
TEST_F(RateUsScreenTest, WithoutItsOwnClockARefusalIsStampedWithTheLoopsCalendar) {
    Prompt()._clock = nullptr;
    ASSERT_TRUE(loop->Time().VirtualClock);
    GameData::SetTotalSessionsPlayed(5);
    ReachRateUsAfterAMatch();
    ASSERT_TRUE(Prompt().IsShowing());
    const std::int64_t stamped = loop->UnixSeconds();
    Prompt()._cancelBtn->OnClick.OnNext();
    EXPECT_EQ(GameData::RateUsLastCancelTime(), stamped);
    EXPECT_EQ(stamped, Engine::AppLoop::VirtualEpoch + static_cast<std::int64_t>(loop->Time().RealTime));
    RunSeconds(0.5);

    GameData::SetRateUsLevelUnlocks(99);
    EXPECT_FALSE(Prompt().ShouldShowRateUs()) << "within the day";
    loop->Time().RealTime += Day;
    EXPECT_TRUE(Prompt().ShouldShowRateUs()) << "a day of the run's calendar later";
}

// What an answer leaves behind.
struct AnswerCase {
    const char* Name;
    bool FromMenu;     // the settings panel's rate button, else the way from a match
    bool FirstRefusal; // the saved state before: refused once already
    int Stars;         // 0: cancel
    bool StoreOpened, Denied, FirstCancel, SecondCancel, CancelTimeStored;
    const char* Tracked;
};

class RateUsAnswerTest : public RateUsScreenTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RateUsAnswerTest, EachAnswerStoresWhatItShould) {
    const AnswerCase& c = GetParam();
    GameData::SetTotalSessionsPlayed(5);
    GameData::SetRateUsFirstCancel(c.FirstRefusal);
    GameData::SetRateUsLastCancelTime(c.FirstRefusal ? Now - 2 * Day : 0);
    GameData::SetRateUsLevelUnlocks(c.FirstRefusal ? 3 : 1);
    if (c.FromMenu)
        Core::Hub::ShowRateUs.Fire(true, false);
    else
        ReachRateUsAfterAMatch();
    ASSERT_TRUE(Prompt().IsShowing());
    if (c.Stars > 0) {
        Prompt()._rateBtn->OnClick.OnNext(); // no star yet: nothing
        EXPECT_TRUE(Prompt().IsShowing());
        Press(c.Stars - 1);
        Prompt()._rateBtn->OnClick.OnNext();
    } else {
        Prompt()._cancelBtn->OnClick.OnNext();
    }
    Prompt()._cancelBtn->OnClick.OnNext(); // fading out: no second answer
    RunSeconds(0.5);

    EXPECT_FALSE(Prompt().IsShowing());
    EXPECT_EQ(store.Opened.size(), c.StoreOpened ? 1u : 0u);
    if (c.StoreOpened) {
        EXPECT_EQ(store.Opened[0], Engine::StorePageUrl("games.cropchain.app"));
    }
    EXPECT_EQ(GameData::RateUsDeniedCompletely(), c.Denied);
    EXPECT_EQ(GameData::RateUsFirstCancel(), c.FirstCancel);
    EXPECT_EQ(GameData::RateUsSecondCancel(), c.SecondCancel);
    EXPECT_EQ(GameData::RateUsLastCancelTime(),
              c.CancelTimeStored ? Now : (c.FirstRefusal ? Now - 2 * Day : 0));
    EXPECT_EQ(GameData::RateUsLevelUnlocks(), c.CancelTimeStored ? 0 : (c.FirstRefusal ? 3 : 1));
    EXPECT_EQ(tracked, std::vector<std::string>{c.Tracked});
    // From a match the answer leads on to the menu; the settings panel's prompt stays in the menu.
    EXPECT_EQ(gm->CurrentState(), GameState::MainMenu);
    EXPECT_EQ(Traced("State:RateUs>MainMenu"), !c.FromMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateUsAnswerTest,
    ::testing::Values(AnswerCase{"FiveStarsOpenTheStore", false, false, 5, true, true, false, false, false,
                                 "rate auto_condition_met 5"},
                      AnswerCase{"FourStarsEndPromptsWithoutTheStore", false, false, 4, false, true, false,
                                 false, false, "rate auto_condition_met 4"},
                      AnswerCase{"FirstRefusal", false, false, 0, false, false, true, false, true,
                                 "rate auto_condition_met 0"},
                      AnswerCase{"SecondRefusal", false, true, 0, false, false, true, true, true,
                                 "rate auto_condition_met 0"},
                      AnswerCase{"RefusalFromTheSettingsPanelChangesNothing", true, false, 0, false, false,
                                 false, false, false, "rate user_action 0"},
                      AnswerCase{"RatingFromTheSettingsPanel", true, false, 5, true, true, false, false,
                                 false, "rate user_action 5"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
