// A whole headless match under the strict log, with the interface written out
// (--dump-ui) and taps from an input script: the banner strip at the bottom
// from the start, the revive advert drawn over everything with its creative
// and countdown, and its close button, tapped through the script, ending it
// without the reward.
#include "app/GameApp.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "engine/app/AppLoop.h"
#include "engine/ui/UIDump.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/GameData.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

const nlohmann::json* FindWidget(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"] == path) return &w;
    return nullptr;
}

TEST(HouseAdsIntegrationTest, TheReviveAdvertCoversTheGameAndItsCloseButtonEndsItWithoutTheReward) {
    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
    Progress::GameData::ResetForTests();
    App::CommandLine o;
    o.Headless = true;
    o.Seed = 11;
    o.Ads = "fill";
    o.Culture = "en-US";
    o.DataDir = (dir.Path() / "data").string();
    o.AssetsDir = TestSupport::AssetsDir().string();
    o.DumpUi = (dir.Path() / "ui.json").string();
    o.InputScript = dir.Write("input.jsonl", R"({"t": 8.0, "tap": "ReviveScreen/Revive"}
{"t": 10.0, "tap": "HouseAdvert/Close"}
)")
                        .string();
    App::GameApp app(o);
    app.StartUp();
    Core::GameManager& gm = *app.Flow().Manager;
    auto runUntil = [&app](double t) {
        while (app.Loop().Time().GameTime + 1e-9 < t)
            app.Loop().RunFrame();
    };
    auto dump = [&app] { return Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames()); };

    Core::HeadlessMatch(app.Loop(), gm, *app.Flow().Ingame).Run("meadow", 6.0);
    ASSERT_EQ(gm.CurrentState(), Core::GameState::GamePlay);
    {
        // The banner has loaded: a strip along the bottom, no screen of its own.
        const nlohmann::json d = dump();
        EXPECT_EQ(d["screens"][0], "GamePlayHUD");
        const nlohmann::json* banner = FindWidget(d, "HouseBanner");
        ASSERT_NE(banner, nullptr);
        const nlohmann::json* text = FindWidget(d, "HouseBanner/Text");
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE((*text)["text"].get<std::string>().empty());
        EXPECT_NEAR((*banner)["rect"][2].get<double>(), 1080.0, 1.0) << "the full width";
    }
    app.Match().User()->CheatDeath();
    runUntil(8.5);
    {
        const nlohmann::json d = dump();
        ASSERT_EQ(d["screens"][0], "HouseAdvert") << d["screens"];
        const nlohmann::json* countdown = FindWidget(d, "HouseAdvert/Card/Countdown");
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ((*countdown)["text"], "Reward in 5 s");
        const nlohmann::json* title = FindWidget(d, "HouseAdvert/Card/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE((*title)["text"].get<std::string>().empty());
        // The advert is drawn after (above) everything else.
        const nlohmann::json* close = FindWidget(d, "HouseAdvert/Close/Face/Caption");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ((*close)["text"], "Close");
        EXPECT_TRUE(d["widgets"].back()["path"].get<std::string>().rfind("HouseAdvert/", 0) == 0);
    }
    runUntil(12.0);
    EXPECT_EQ(gm.CurrentState(), Core::GameState::GameOver) << "closed early: no revive";
    app.ShutDown();
    std::ifstream in(dir.Path() / "ui.json");
    const nlohmann::json written = nlohmann::json::parse(in);
    EXPECT_EQ(std::count(written["screens"].begin(), written["screens"].end(), "HouseAdvert"), 0);
}

} // namespace
