// Whole headless matches played to their end through the screens, with taps
// and keys from an input script (--input), scripted adverts (--ads), the
// interface written out (--dump-ui) and the saved record checked after the
// run, under the strict log: die, revive through an advert, die again, the
// collision result and its multiplier advert, on to the menu; a time-out with
// no adverts to fill, the final table, collect and the rate-us prompt its
// rule allows; and the pause overlay's ways back to play and to the menu.
#include "analytics/AnalyticsManager.h"
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "core/AdsWatchedTrackingData.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/IngameManager.h"
#include "core/Matchmaker.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/ui/UIDump.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/PlayerData.h"
#include "progress/GameContent.h"
#include "progress/GameData.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/NumberTexts.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Core::GameState;

// Plays scripted matches through a GameApp and compares screens, state, adverts and the saved
// record at chosen game times. Options writes the input script and points the app at a temporary
// folder; a test then steps the loop with PlayUntil and RunUntil, and the script's taps fire on
// the way, so the times in a script and in its test must be changed together. Dump takes the
// interface as JSON, which Widget and TextOf search by path; Widget's pointer lives no longer than
// that dump. Saved and ui.json are read after ShutDown.
const nlohmann::json* Widget(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"] == path) return &w;
    return nullptr;
}
// Gives a marker holding the path when the widget is absent or has no text, so a failed comparison
// shows which path was wrong instead of stopping on a null pointer.
std::string TextOf(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* w = Widget(dump, path);
    return w && w->contains("text") ? (*w)["text"].get<std::string>()
                                    : std::string("<no widget " + path + ">");
}

// Fixture shared by the three runs. The advert subscription made in SetUp captures this and
// appends to ads, so it has to end before the fixture does.
class EndScreensIntegrationTest : public ::testing::Test {
protected:
    // The seed is fixed because the tests rely on the user staying alive up to a given second. The
    // ads argument is the advert script, "fill" or "nofill" here. No duration is set, as the tests
    // step the loop themselves.
    App::CommandLine Options(const std::string& ads, const std::string& script) const {
        App::CommandLine o;
        o.Headless = true;
        o.Seed = 11;
        o.Ads = ads;
        o.Culture = "en-US";
        o.DataDir = (dir.Path() / "data").string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        o.DumpUi = (dir.Path() / "ui.json").string();
        o.InputScript = dir.Write("input.jsonl", script).string();
        return o;
    }
    void SetUp() override {
        // Each run starts from its own data folder, as a new process would.
        Progress::GameData::ResetForTests();
        // Keeps each advert event as one line of type, placement and result, such as "rewarded
        // revive watched", so that tests can compare plain text.
        Core::Hub::TrackAdWatched
            .Subscribe([this](const Analytics::AdsWatchedTrackingData* d) {
                ads.push_back(Analytics::AnalyticsManager::AdTypeText(d->Type) + " " + d->Placement + " " +
                              d->Result);
            })
            .AddTo(subs);
    }
    // The hub's signal is static and outlives the test; without this a later advert event would
    // call into a destroyed fixture.
    void TearDown() override { subs.Dispose(); }

    // Starts the first field from the menu the way the play button does and runs to game time t.
    static void PlayUntil(App::GameApp& app, double t) {
        Core::HeadlessMatch match(app.Loop(), *app.Flow().Manager, *app.Flow().Ingame);
        match.Run("meadow", t);
    }
    // The small allowance absorbs rounding in the summed frame times: at 7.4999999999 a wait for
    // 7.5 stops rather than running one more frame. A time already passed runs no frame.
    static void RunUntil(App::GameApp& app, double t) {
        while (app.Loop().Time().GameTime + 1e-9 < t)
            app.Loop().RunFrame();
    }
    static nlohmann::json Dump(App::GameApp& app) {
        return Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
    }
    // The saved record as the next run would read it.
    nlohmann::json Saved() const {
        // The preferences file keeps the record as a string that itself holds JSON, hence the two
        // parses.
        std::ifstream in(dir.Path() / "data" / "preferences.json");
        const nlohmann::json prefs = nlohmann::json::parse(in);
        return nlohmann::json::parse(prefs["gamedata"].get<std::string>());
    }
    // Returns -1 when the level has no entry, which tells "nothing saved" apart from a saved best
    // of 0.
    static double SavedBest(const nlohmann::json& saved, const std::string& level) {
        for (const auto& b : saved["LevelToBest"])
            if (b["Id"] == level) return b["Best"].get<double>();
        return -1.0;
    }
    // Exactly one match is wanted, so an advert reported twice fails just as a missing one does.
    bool AdTracked(const std::string& text) const { return std::count(ads.begin(), ads.end(), text) == 1; }

    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
    std::vector<std::string> ads;
    Rx::CompositeDisposable subs;
};

// Time line: death at 6, revive tap at 8, second death at 14, result checked at 16, multiplier tap
// at 17.5, menu by 24. The checks sit between the taps, so moving one means moving its neighbours.
TEST_F(EndScreensIntegrationTest, DieReviveThroughAnAdvertDieAgainThenTheMultiplierAdvertLeadsToTheMenu) {
    App::GameApp app(Options("fill", R"({"t": 8.0, "tap": "ReviveScreen/Revive"}
{"t": 17.5, "tap": "GameOverUI/Buttons/Multiply"}
)"));
    app.StartUp();
    // The offer comes with every result: no draw decides it here.
    for (auto& s : app.Content().Monetization._localProperties)
        if (s.Id == "GameOver_AdsMultiplierChance") s.FloatValue = 1.0f;
    app.Content().Monetization.PushLocalDefaults();
    Core::GameManager& gm = *app.Flow().Manager;
    Harvesters::HarvesterMachine& user = *app.Match().User();

    PlayUntil(app, 6.0);
    ASSERT_EQ(gm.CurrentState(), GameState::GamePlay);
    ASSERT_FALSE(user.IsDead()) << "this seed keeps the user alive for six seconds";
    user.CheatDeath();
    RunUntil(app, 7.5);
    {
        const nlohmann::json dump = Dump(app);
        ASSERT_EQ(dump["screens"][0], "ReviveScreen");
        EXPECT_EQ(TextOf(dump, "ReviveScreen/Timer/Disc/Count"), "5");
        EXPECT_EQ(Widget(dump, "ReviveScreen/NoThanks"), nullptr) << "declining waits 1.5 s";
        EXPECT_EQ(TextOf(dump, "ReviveScreen/Revive/Face/Caption"), "Revive");
    }
    // The tap at 8 s plays the advert; its reward five seconds later revives.
    RunUntil(app, 14.0);
    ASSERT_EQ(gm.CurrentState(), GameState::GamePlay);
    EXPECT_FALSE(user.IsDead());
    EXPECT_TRUE(AdTracked("rewarded revive watched"));
    // The braces make a one-element array, so a revive screen still showing beside the HUD would
    // fail this.
    EXPECT_EQ(Dump(app)["screens"], (nlohmann::json{"GamePlayHUD"}));

    // The second death ends the match by collision, without a second offer.
    user.CheatDeath();
    RunUntil(app, 16.0);
    ASSERT_EQ(gm.CurrentState(), GameState::GameOver);
    // Taken before the multiplier advert plays. The card and the saved best are both compared with
    // this unmultiplied share.
    const float earned = app.Flow().Ingame->EarnedScore();
    {
        const nlohmann::json dump = Dump(app);
        ASSERT_EQ(dump["screens"][0], "GameOverUI");
        EXPECT_EQ(TextOf(dump, "GameOverUI/Card/Title"), "Wrecked!");
        EXPECT_EQ(TextOf(dump, "GameOverUI/Card/Share/Value"), UI::NumberTexts::Percentage(earned));
        // The data folder is new for this test, so there is no earlier best and the first result
        // must be the best.
        EXPECT_EQ(TextOf(dump, "GameOverUI/Card/Best"), "Best " + UI::NumberTexts::Percentage(earned));
        EXPECT_EQ(TextOf(dump, "GameOverUI/Buttons/Multiply/Face/Caption"),
                  "Get X" + std::to_string(app.Flow().Ingame->RewardMultiplier));
        EXPECT_EQ(Widget(dump, "GameOverUI/Buttons/Collect"), nullptr) << "collect joins after 1.5 s";
    }
    // The placement name carries the multiplier: with a multiplier of 3 it would be "collect_x3".
    const std::string placement = "collect_x" + std::to_string(app.Flow().Ingame->RewardMultiplier);
    RunUntil(app, 24.0);
    EXPECT_TRUE(app.Flow().Ingame->HasRewardMultiplier);
    EXPECT_TRUE(AdTracked("rewarded " + placement + " watched")) << ::testing::PrintToString(ads);
    EXPECT_EQ(gm.CurrentState(), GameState::MainMenu) << "one session played: no rate-us prompt";

    app.ShutDown();
    std::ifstream in(dir.Path() / "ui.json");
    const nlohmann::json dump = nlohmann::json::parse(in);
    for (const char* gone : {"ReviveScreen", "GameOverUI", "RateUsScreen", "GamePlayHUD"})
        EXPECT_EQ(std::count(dump["screens"].begin(), dump["screens"].end(), gone), 0) << gone;
    const nlohmann::json saved = Saved();
    // Still the share from before the multiplier, so the advert must not raise the stored best.
    // The tolerance covers the way from float to JSON text and back.
    EXPECT_NEAR(SavedBest(saved, "meadow"), earned, 1e-4);
    EXPECT_EQ(saved["TotalSessionsPlayed"], 1);
    EXPECT_EQ(saved["RateUsFirstCancelDone"], false);
}

// Time line: pause at 3, resume at 4, forced time-out at 5, collect tap at 6, prompt cancelled at
// 8.
TEST_F(EndScreensIntegrationTest, ATimeOutWithoutAdvertsShowsTheTableAndCollectLeadsThroughRateUsToTheMenu) {
    App::GameApp app(Options("nofill", R"({"t": 3.0, "key": "Escape"}
{"t": 4.0, "tap": "PauseOverlay/Resume"}
{"t": 6.0, "tap": "TimeoutUI/Buttons/Collect"}
{"t": 8.0, "tap": "RateUsScreen/Card/Cancel"}
)"));
    app.StartUp();
    // Two sessions before this one: the prompt's rule allows it after this match.
    Progress::GameData::SetTotalSessionsPlayed(2);
    Core::GameManager& gm = *app.Flow().Manager;

    // The pause overlay holds the clock until resume.
    PlayUntil(app, 3.2);
    // The state stays GamePlay under the pause, so the overlay and the round clock are what show
    // it.
    ASSERT_EQ(gm.CurrentState(), GameState::GamePlay);
    EXPECT_EQ(Dump(app)["screens"][0], "PauseOverlay");
    const float held = gm.RoundTime();
    RunUntil(app, 3.8);
    // Equality is exact because the held clock may not move at all. Game time does run on
    // meanwhile; otherwise RunUntil would not return and the resume tap would not come due.
    EXPECT_EQ(gm.RoundTime(), held);
    RunUntil(app, 4.5);
    EXPECT_LT(gm.RoundTime(), held);
    EXPECT_EQ(Dump(app)["screens"][0], "GamePlayHUD");

    RunUntil(app, 5.0);
    ASSERT_EQ(gm.CurrentState(), GameState::GamePlay) << "this seed keeps the user alive for five seconds";
    // Ends the round at once instead of playing out the clock; the table is checked at 5.5, before
    // the collect tap.
    gm.ForceTimeout();
    RunUntil(app, 5.5);
    ASSERT_EQ(gm.CurrentState(), GameState::GameOver);
    const float earned = app.Flow().Ingame->EarnedScore();
    {
        const nlohmann::json dump = Dump(app);
        ASSERT_EQ(dump["screens"][0], "TimeoutUI");
        EXPECT_EQ(TextOf(dump, "TimeoutUI/Card/Title"), "Time's up!");
        EXPECT_EQ(Widget(dump, "TimeoutUI/Buttons/Multiply"), nullptr) << "no advert to offer";
        // Present half a second after the end: with no advert button beside it, collect does not
        // wait.
        ASSERT_NE(Widget(dump, "TimeoutUI/Buttons/Collect"), nullptr);
        // One row per living harvester in board order, places counted from 1.
        int row = 0;
        // Dead harvesters are skipped without using up a row: if the second of four is dead, the
        // others fill rows 0 to 2 with places 1 to 3.
        for (const Harvesters::PlayerData* p : app.Flow().Leaderboard->Leaderboard()) {
            if (!p || !p->Machine || p->Machine->IsDead()) continue;
            const std::string at = "TimeoutUI/Card/Table/Row" + std::to_string(row);
            EXPECT_EQ(TextOf(dump, at + "/Place"), std::to_string(row + 1));
            EXPECT_EQ(TextOf(dump, at + "/Name"), p->Name);
            EXPECT_EQ(TextOf(dump, at + "/Share"),
                      UI::NumberTexts::Percentage(p->Machine->HarvestedAmount()));
            EXPECT_EQ(Widget(dump, at + "/Highlight") != nullptr, p->IsPlayer()) << at;
            ++row;
        }
        // Guards against an empty board, on which the loop above would pass without checking
        // anything.
        EXPECT_GE(row, 2);
        // The row after the last living harvester must be missing, so a dead one listed at the end
        // is caught.
        EXPECT_EQ(Widget(dump, "TimeoutUI/Card/Table/Row" + std::to_string(row)), nullptr);
    }
    RunUntil(app, 7.0);
    EXPECT_EQ(gm.CurrentState(), GameState::RateUs);
    EXPECT_EQ(Dump(app)["screens"][0], "RateUsScreen");
    RunUntil(app, 9.0);
    EXPECT_EQ(gm.CurrentState(), GameState::MainMenu);
    EXPECT_TRUE(ads.empty()) << ::testing::PrintToString(ads);

    app.ShutDown();
    const nlohmann::json saved = Saved();
    EXPECT_NEAR(SavedBest(saved, "meadow"), earned, 1e-4);
    // The two sessions set above plus this match.
    EXPECT_EQ(saved["TotalSessionsPlayed"], 3);
    EXPECT_EQ(saved["RateUsFirstCancelDone"], true) << "refused on the way to the menu";
    EXPECT_EQ(saved["RateUsDeniedCompletely"], false);
    EXPECT_GT(saved["LastCancelTime"].get<std::int64_t>(), 1'600'000'000);
}

// Escape at 3 opens the overlay and the tap at 3.5 leaves from it. Neither result screen may show,
// and the record must gain no best for the level.
TEST_F(EndScreensIntegrationTest, TheMenuButtonOfThePauseOverlayDropsTheMatchWithoutAResult) {
    App::GameApp app(Options("fill", R"({"t": 3.0, "key": "Escape"}
{"t": 3.5, "tap": "PauseOverlay/Menu"}
)"));
    app.StartUp();
    PlayUntil(app, 3.2);
    ASSERT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay);
    RunUntil(app, 4.5);
    EXPECT_EQ(app.Flow().Manager->CurrentState(), GameState::MainMenu);
    const nlohmann::json dump = Dump(app);
    for (const char* gone : {"PauseOverlay", "GamePlayHUD", "GameOverUI", "TimeoutUI"})
        EXPECT_EQ(std::count(dump["screens"].begin(), dump["screens"].end(), gone), 0) << gone;
    EXPECT_FALSE(Core::GameManager::MatchRunning());
    app.ShutDown();
    // SavedBest gives -1 here, its answer for a level without an entry; a share of 0 kept by
    // mistake would fail.
    EXPECT_LT(SavedBest(Saved(), "meadow"), 0.0) << "no share kept for a match left";
}

} // namespace
