// Whole headless matches with the interface written out (--dump-ui, under the
// strict log): the HUD agrees with the match - plates for the living players
// in share order with their percentage texts, the clock showing the time left
// - every text shown comes from the locale table (or is a number or a name),
// and in Russian no text of any screen overflows its widget.
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Matchmaker.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/ui/UIDump.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "progress/LocalizationLoader.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/NumberTexts.h"
#include "ui/RankPlateUI.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Core::GameState;

nlohmann::json ReadHudJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The widget of a dump at path, or null.
const nlohmann::json* HudWidget(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"] == path) return &w;
    return nullptr;
}

// The shipped table of a culture, parsed the way the game parses it.
Progress::LocaleTable Table(const std::string& culture) {
    std::ifstream in(TestSupport::AssetsDir() / "Localization" / culture / "locale", std::ios::binary);
    Progress::LocaleTable table;
    Progress::LocalizationLoader::Parse(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), table);
    return table;
}

class HudIntegrationTest : public ::testing::Test {
protected:
    App::CommandLine Options(const std::string& culture) const {
        App::CommandLine o;
        o.Headless = true;
        o.Level = "meadow";
        o.Seed = 4;
        o.Autopilot = true;
        o.Duration = 30.0;
        o.Culture = culture;
        o.DataDir = (dir.Path() / "data").string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        o.ResultJson = (dir.Path() / "result.json").string();
        o.DumpUi = (dir.Path() / "ui.json").string();
        return o;
    }
    // Ends the running match by the clock and lets the plates settle.
    static void EndByTimeout(App::GameApp& app) {
        // The user may be waiting on its revive offer: that runs out on its own (within seconds),
        // and the clock is forced again once play is back.
        for (int i = 0; i < 900 && app.Flow().Manager->CurrentState() != GameState::GameOver; ++i) {
            if (app.Flow().Manager->CurrentState() == GameState::GamePlay) app.Flow().Manager->ForceTimeout();
            app.Loop().RunFrame();
        }
        ASSERT_EQ(app.Flow().Manager->CurrentState(), GameState::GameOver);
        for (int i = 0; i < 60; ++i)
            app.Loop().RunFrame();
    }

    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
};

TEST_F(HudIntegrationTest, TheHudShowsTheClockAndTheLivingPlayersInShareOrderInLocaleTexts) {
    App::GameApp app(Options("en-US"));
    app.StartUp();
    // Mid-match, while the user still plays: 30 s in, or the moment the user's harvester is
    // wrecked if that comes first (the match-over card covers the HUD soon after).
    std::optional<nlohmann::json> midMatch;
    float left = 0.0f;
    const auto takeMidMatch = [&] {
        if (midMatch || app.Flow().Manager->CurrentState() != GameState::GamePlay) return;
        midMatch = Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
        left = app.Flow().Manager->RoundTime();
    };
    Rx::CompositeDisposable watch;
    Core::Hub::HarvesterExploded
        .Subscribe([&](Harvesters::HarvesterMachine* wrecked) {
            if (wrecked != nullptr && wrecked == app.Match().User()) takeMidMatch();
        })
        .AddTo(watch);
    ASSERT_EQ(app.Run(), 0);
    takeMidMatch();
    watch.Dispose();

    // The clock reads the time left, the ring drains with it.
    {
        ASSERT_TRUE(midMatch) << "the match was still in play";
        const nlohmann::json& dump = *midMatch;
        ASSERT_FALSE(dump["screens"].empty());
        EXPECT_EQ(dump["screens"][0], "GamePlayHUD");
        ASSERT_GT(left, 60.0f) << "a 120 s round, at most 30 s played";
        const auto* minutes = HudWidget(dump, "GamePlayHUD/Timer/Digits/Minutes");
        const auto* seconds = HudWidget(dump, "GamePlayHUD/Timer/Digits/Seconds");
        const auto* ring = HudWidget(dump, "GamePlayHUD/Timer/Ring/Fill");
        ASSERT_TRUE(minutes && seconds && ring);
        EXPECT_EQ((*minutes)["text"], UI::NumberTexts::FormatTwoDigits(static_cast<int>(left / 60.0f)));
        EXPECT_EQ((*seconds)["text"],
                  UI::NumberTexts::FormatTwoDigits(static_cast<int>(std::fmod(left, 60.0f))));
        EXPECT_NEAR((*ring)["fill"].get<double>(), left / 120.0, 1e-3);
    }

    EndByTimeout(app);
    app.ShutDown(); // writes the dump
    const nlohmann::json dump = ReadHudJson(dir.Path() / "ui.json");
    EXPECT_EQ(dump["screens"], (nlohmann::json{"TimeoutUI", "GamePlayHUD"}));

    // The plates from the top: name and share text of each living player in board order.
    const nlohmann::json result = ReadHudJson(dir.Path() / "result.json");
    std::vector<std::pair<std::string, std::string>> expected;
    std::set<std::string> names;
    for (const auto& p : result["players"]) {
        names.insert(UI::RankPlateUI::ShortName(p["name"].get<std::string>()));
        names.insert(p["name"].get<std::string>());
        if (p["alive"].get<bool>())
            expected.emplace_back(UI::RankPlateUI::ShortName(p["name"].get<std::string>()),
                                  UI::NumberTexts::FormatPercentage(p["share"].get<double>()));
    }
    ASSERT_GE(expected.size(), 2u);
    struct Plate {
        double Top;
        std::string Name, Share;
    };
    std::map<std::string, Plate> plates;
    const std::regex plateText(R"(GamePlayHUD/Ranker/(Plate\d+)/Row/(Name|Percent))");
    for (const auto& w : dump["widgets"]) {
        std::smatch m;
        const std::string path = w["path"];
        if (!std::regex_match(path, m, plateText)) continue;
        Plate& p = plates[m[1]];
        p.Top = w["rect"][1].get<double>() + w["rect"][3].get<double>();
        (m[2] == "Name" ? p.Name : p.Share) = w["text"];
    }
    std::vector<Plate> board;
    for (auto& [id, p] : plates)
        board.push_back(p);
    std::sort(board.begin(), board.end(), [](const Plate& a, const Plate& b) { return a.Top > b.Top; });
    std::vector<std::pair<std::string, std::string>> shown;
    for (const Plate& p : board)
        shown.emplace_back(p.Name, p.Share);
    EXPECT_EQ(shown, expected);

    // Every text is a value of the table (a format filled in), a number or a player's name; no key shows.
    const Progress::LocaleTable table = Table("en-US");
    std::vector<std::regex> values;
    std::set<std::string> keys;
    for (const auto& [key, value] : table) {
        keys.insert(key);
        std::string pattern;
        for (char c : value)
            pattern += std::string(std::strchr(".^$|()[]*+?\\", c) && c ? "\\" : "") + c;
        pattern = std::regex_replace(pattern, std::regex(R"(\\\{\d\\\}|\{\d\})"), ".+");
        values.emplace_back(pattern);
    }
    const std::regex number(R"(-?\d+(\.\d+)?%?)");
    int texts = 0;
    for (const auto& w : dump["widgets"]) {
        if (w["kind"] != "text") continue;
        ++texts;
        const std::string text = w["text"];
        const std::string path = w["path"];
        EXPECT_FALSE(text.empty()) << path;
        EXPECT_EQ(keys.count(text), 0u) << path << " shows the raw key " << text;
        const bool fromTable = std::any_of(values.begin(), values.end(),
                                           [&](const std::regex& v) { return std::regex_match(text, v); });
        EXPECT_TRUE(fromTable || std::regex_match(text, number) || names.count(text) != 0)
            << path << ": \"" << text << "\"";
    }
    EXPECT_GT(texts, 10);
}

// Every text widget of the dump fits its rectangle.
void ExpectNoOverflow(const nlohmann::json& dump, const char* when) {
    int measured = 0;
    for (const auto& w : dump["widgets"]) {
        if (w["kind"] != "text") continue;
        ASSERT_TRUE(w.contains("content")) << w["path"] << ": texts are measured when the UI is written out";
        ++measured;
        EXPECT_LE(w["content"][0].get<double>(), w["rect"][2].get<double>() + 0.5)
            << when << ": " << w["path"] << " \"" << w["text"].get<std::string>() << "\" is too wide";
        EXPECT_LE(w["content"][1].get<double>(), w["rect"][3].get<double>() + 0.5)
            << when << ": " << w["path"] << " \"" << w["text"].get<std::string>() << "\" is too tall";
    }
    EXPECT_GT(measured, 0) << when;
}

TEST_F(HudIntegrationTest, InRussianNoTextOfAnyScreenOverflowsItsWidget) {
    App::GameApp app(Options("ru-RU"));
    app.StartUp();
    app.Loop().RunFrame();
    ExpectNoOverflow(Engine::DumpUI(app.GetScene(), {}), "start-up cover");
    ASSERT_EQ(app.Run(), 0);
    // The countdown message too: the last seconds of the round.
    while (app.Flow().Manager->RoundTime() > 4.5f &&
           app.Flow().Manager->CurrentState() == GameState::GamePlay)
        app.Loop().RunFrame();
    ExpectNoOverflow(Engine::DumpUI(app.GetScene(), {}), "the match");
    EndByTimeout(app);
    ExpectNoOverflow(Engine::DumpUI(app.GetScene(), {}), "match over");
    UI::UIManager::ShowWaitingScreen();
    ExpectNoOverflow(Engine::DumpUI(app.GetScene(), {}), "waiting");
    UI::UIManager::HideWaitingScreen();
    UI::UIManager::ShowLoadingScreen();
    app.ShutDown();
    const nlohmann::json dump = ReadHudJson(dir.Path() / "ui.json");
    EXPECT_EQ(dump["screens"][0], "LoadingScreen");
    ExpectNoOverflow(dump, "loading");
}

} // namespace
