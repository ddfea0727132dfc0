// The comfort settings in whole headless runs under the strict log: reduced
// motion and the text size changed in the settings panel by scripted taps
// survive a restart on the same data folder; a seeded match gives the same
// result bytes with and without them; and at 150 % no text of the menu, the
// settings, the skin screen, the HUD, the pause overlay, the revive offer, both
// results or the rating prompt overflows its widget, in every shipped culture.
#include "app/GameApp.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/IngameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/services/PreferencesStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDump.h"
#include "harvesters/HarvesterMachine.h"
#include "monetization/AdsController.h"
#include "progress/GameData.h"
#include "progress/GameDataSaveObject.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/GameScreens.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Core::GameState;
using Progress::GameData;

std::string TextAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"] == path && w.contains("text")) return w["text"].get<std::string>();
    return "<no text at " + path + ">";
}

// Every text of a dump laid out larger than its widget, with both sizes.
std::vector<std::string> Overflowing(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (const auto& w : dump["widgets"]) {
        if (!w.contains("content")) continue;
        const float cw = w["content"][0], ch = w["content"][1], rw = w["rect"][2], rh = w["rect"][3];
        if (cw > rw + 0.5f || ch > rh + 0.5f)
            out.push_back(w["path"].get<std::string>() + " \"" + w["text"].get<std::string>() + "\" " +
                          std::to_string(cw) + "x" + std::to_string(ch) + " in " + std::to_string(rw) + "x" +
                          std::to_string(rh));
    }
    return out;
}

class ComfortSettingsIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { GameData::ResetForTests(); }
    void TearDown() override { GameData::ResetForTests(); }

    App::CommandLine Options(const fs::path& data, const std::string& culture = "en-US") const {
        App::CommandLine o;
        o.Headless = true;
        o.Seed = 11;
        o.Culture = culture;
        o.DataDir = data.string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        return o;
    }
    // A saved game with the comfort settings given.
    static void WriteSave(const fs::path& data, bool reducedMotion, int textScale, int sessionsPlayed = 0) {
        Progress::GameDataSaveObject record;
        record.playerName = "Tester";
        record.TotalSessionsPlayed = sessionsPlayed;
        record.reducedMotion = reducedMotion;
        record.textScale = textScale;
        fs::create_directories(data);
        Engine::PreferencesStore store(data);
        store.SetString(GameData::StorageKey, record.ToJsonText());
        ASSERT_TRUE(store.Flush());
    }
    static nlohmann::json Dump(App::GameApp& app) {
        return Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
    }
    static void RunUntil(App::GameApp& app, double t) {
        while (app.Loop().Time().GameTime + 1e-9 < t)
            app.Loop().RunFrame();
    }
    static bool MotionReduced(App::GameApp& app) {
        return Engine::Tweening::TweenManager::Of(app.Loop()).ReducedMotion();
    }

    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
};

TEST_F(ComfortSettingsIntegrationTest, MotionAndTextSizeChangedInTheSettingsPanelSurviveARestart) {
    const fs::path data = dir.Path() / "data";
    {
        App::CommandLine o = Options(data);
        o.InputScript = dir.Write("input.jsonl", R"({"t": 1.5, "tap": "MainMenu/Settings"}
{"t": 2.5, "tap": "MainMenu/SettingsPanel/Buttons/Motion"}
{"t": 3.0, "tap": "MainMenu/SettingsPanel/Buttons/TextSize"}
{"t": 3.5, "tap": "MainMenu/SettingsPanel/Buttons/TextSize"}
)")
                            .string();
        App::GameApp app(o);
        app.StartUp();
        EXPECT_FALSE(MotionReduced(app));
        EXPECT_EQ(app.Screens().Canvas->TextScale, 1.0f);
        RunUntil(app, 2.7);
        EXPECT_TRUE(MotionReduced(app)) << "in effect at once";
        EXPECT_EQ(TextAt(Dump(app), "MainMenu/SettingsPanel/Buttons/Motion/Caption/Text"), "Motion: reduced");
        RunUntil(app, 3.2);
        EXPECT_EQ(app.Screens().Canvas->TextScale, 1.25f);
        RunUntil(app, 4.0);
        EXPECT_EQ(app.Screens().Canvas->TextScale, 1.5f);
        EXPECT_EQ(TextAt(Dump(app), "MainMenu/SettingsPanel/Buttons/TextSize/Caption/Text"),
                  "Text size: 150 %");
        app.ShutDown();
    }
    GameData::ResetForTests();
    // The second start on the same folder, in another culture.
    App::GameApp app(Options(data, "uk-UA"));
    app.StartUp();
    EXPECT_TRUE(GameData::ReducedMotion());
    EXPECT_EQ(GameData::TextScale(), 150);
    EXPECT_TRUE(MotionReduced(app));
    EXPECT_EQ(app.Screens().Canvas->TextScale, 1.5f);
    app.Loop().RunFrames(60);
    EXPECT_FALSE(Engine::FindVisibleWidget(app.GetScene(), "MainMenu/SettingsPanel/Buttons/Motion"))
        << "the panel starts closed";
    app.ShutDown();
}

TEST_F(ComfortSettingsIntegrationTest, ASeededMatchGivesTheSameResultBytesWithAndWithoutThem) {
    const auto run = [this](const std::string& name, bool comfort) {
        const fs::path data = dir.Path() / name;
        WriteSave(data, comfort, comfort ? 150 : 100);
        App::CommandLine o = Options(data);
        o.Level = "meadow";
        o.Autopilot = true;
        o.Duration = 30.0;
        o.ResultJson = (dir.Path() / (name + ".json")).string();
        App::GameApp app(o);
        app.StartUp();
        EXPECT_EQ(MotionReduced(app), comfort);
        EXPECT_EQ(app.Run(), 0);
        app.ShutDown();
        GameData::ResetForTests();
        std::ifstream in(*o.ResultJson);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string plain = run("plain", false);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(run("comfort", true), plain);
}

TEST_F(ComfortSettingsIntegrationTest, AtTheLargestTextSizeNoTextOverflowsItsWidgetOnAnyScreen) {
    for (const char* culture : {"en-US", "ru-RU", "uk-UA"}) {
        SCOPED_TRACE(culture);
        GameData::ResetForTests();
        // Each culture's run starts as a new process would: the advert timer from zero, so no
        // interstitial (which covers every screen) comes between the prompt and its cancel tap.
        Monetization::AdsController::ResetForTests();
        const fs::path data = dir.Path() / culture;
        // Two sessions played: the rating prompt follows this run's first match.
        WriteSave(data, false, 150, 2);
        App::CommandLine o = Options(data, culture);
        o.Ads = "fill";
        // The dump lays texts out with the game's fonts (a headless run loads them for it).
        o.DumpUi = (dir.Path() / (std::string(culture) + ".json")).string();
        o.InputScript = dir.Write(std::string(culture) + ".jsonl", R"({"t": 1.5, "tap": "MainMenu/Settings"}
{"t": 2.5, "tap": "MainMenu/Settings"}
{"t": 3.0, "tap": "MainMenu/Skins"}
{"t": 4.0, "key": "Escape"}
{"t": 9.0, "key": "Escape"}
{"t": 9.6, "tap": "PauseOverlay/Resume"}
{"t": 12.5, "tap": "ReviveScreen/NoThanks"}
{"t": 15.5, "tap": "GameOverUI/Buttons/Collect"}
{"t": 17.0, "tap": "RateUsScreen/Card/Cancel"}
)")
                            .string();
        App::GameApp app(o);
        app.StartUp();
        ASSERT_EQ(app.Screens().Canvas->TextScale, 1.5f);
        const auto check = [&](const char* screen) {
            const nlohmann::json dump = Dump(app);
            // The skin screen lies over the menu without being a screen of its own: its widgets tell.
            const std::string prefix = std::string(screen) + "/";
            const bool shown =
                std::find(dump["screens"].begin(), dump["screens"].end(), std::string(screen)) !=
                    dump["screens"].end() ||
                std::any_of(dump["widgets"].begin(), dump["widgets"].end(), [&](const nlohmann::json& w) {
                    return w["path"].get<std::string>().rfind(prefix, 0) == 0;
                });
            EXPECT_TRUE(shown) << screen << " in " << dump["screens"];
            int texts = 0;
            for (const auto& w : dump["widgets"])
                texts += w.contains("content") ? 1 : 0;
            EXPECT_GT(texts, 0) << screen;
            EXPECT_EQ(Overflowing(dump), std::vector<std::string>{}) << screen;
        };
        RunUntil(app, 1.2);
        check("MainMenuScreen");
        RunUntil(app, 2.2);
        check("MainMenuScreen"); // with the settings open
        RunUntil(app, 3.8);
        check("SkinScreen");
        RunUntil(app, 5.0);
        Core::HeadlessMatch match(app.Loop(), *app.Flow().Manager, *app.Flow().Ingame);
        match.Run("meadow", 8.5);
        ASSERT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay);
        check("GamePlayHUD");
        RunUntil(app, 9.3);
        check("PauseOverlay");
        RunUntil(app, 10.0);
        app.Match().User()->CheatDeath();
        RunUntil(app, 11.5);
        check("ReviveScreen");
        RunUntil(app, 13.5);
        check("GameOverUI");
        RunUntil(app, 16.5);
        check("RateUsScreen");
        RunUntil(app, 18.0);
        Core::HeadlessMatch second(app.Loop(), *app.Flow().Manager, *app.Flow().Ingame);
        second.Run("meadow", 21.0);
        ASSERT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay);
        app.Flow().Manager->ForceTimeout();
        RunUntil(app, 21.5);
        check("TimeoutUI");
        app.ShutDown();
    }
}

} // namespace
