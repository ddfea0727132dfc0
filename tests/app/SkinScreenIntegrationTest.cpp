// The skin screen in a whole headless run under the strict log, driven by an
// input script: on a save that owns a second group, the user opens the skin
// screen from the menu, drags the strip on to that group, puts it on and
// closes with the back key (which asks nothing); the
// interface dump shows the screen on the way; the match played next lists
// the user in the new group, and the analytics file of the service that
// reports skin changes holds exactly one, with the group's name.
#include "app/GameApp.h"
#include "app/MatchRunner.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/services/PreferencesStore.h"
#include "engine/ui/UIDump.h"
#include "progress/GameData.h"
#include "progress/GameDataSaveObject.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string SkinDumpText(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"] == path) return w.value("text", std::string("<no text>"));
    return "<no widget " + path + ">";
}

bool SkinDumpShows(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"].get<std::string>().rfind(path, 0) == 0) return true;
    return false;
}

class SkinScreenIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { Progress::GameData::ResetForTests(); }
    void TearDown() override { Progress::GameData::ResetForTests(); }
    fs::path DataDir() const { return dir.Path() / "data"; }

    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
};

TEST_F(SkinScreenIntegrationTest, TheUserPutsOnAnOwnedGroupThePlayedMatchWearsItAndTheChangeIsReportedOnce) {
    // The second field is open: the group it grants (farmhand, second in the strip) is owned.
    Progress::GameDataSaveObject record;
    record.playerName = "Tester";
    record.LastOpenLevelId = "barley_hills";
    record.CurrentSkinGroup = "default";
    record.UnlockedSkinGroups = {"default", "farmhand"};
    fs::create_directories(DataDir());
    {
        Engine::PreferencesStore store(DataDir());
        store.SetString(Progress::GameData::StorageKey, record.ToJsonText());
        ASSERT_TRUE(store.Flush());
    }
    App::CommandLine o;
    o.Headless = true;
    o.Seed = 5;
    o.Culture = "en-US";
    o.DataDir = DataDir().string();
    o.AssetsDir = TestSupport::AssetsDir().string();
    o.DumpUi = (dir.Path() / "ui.json").string();
    o.InputScript = dir.Write("input.jsonl", R"({"t": 1.5, "tap": "MainMenu/Skins"}
{"t": 2.0, "down": [800, 1100]}
{"t": 2.02, "move": [740, 1100]}
{"t": 2.04, "move": [680, 1100]}
{"t": 2.06, "move": [620, 1100]}
{"t": 2.08, "move": [560, 1100]}
{"t": 2.10, "move": [500, 1100]}
{"t": 2.12, "move": [440, 1100]}
{"t": 2.14, "move": [380, 1100]}
{"t": 2.16, "move": [320, 1100]}
{"t": 2.18, "up": [320, 1100]}
{"t": 3.5, "tap": "SkinScreen/Footer/Select"}
{"t": 4.5, "key": "Escape"}
)")
                        .string();
    App::GameApp app(o);
    app.StartUp();
    const auto runUntil = [&app](double t) {
        while (app.Loop().Time().GameTime + 1e-9 < t)
            app.Loop().RunFrame();
    };
    const auto dump = [&app] { return Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames()); };

    runUntil(1.8);
    {
        const nlohmann::json d = dump();
        EXPECT_EQ(SkinDumpText(d, "SkinScreen/Header/Title"), "Skins");
        EXPECT_EQ(SkinDumpText(d, "SkinScreen/Footer/Name"), "Classic");
        EXPECT_EQ(SkinDumpText(d, "SkinScreen/Footer/Select/Face/Applied/Text"), "Selected");
        EXPECT_FALSE(SkinDumpShows(d, "SkinScreen/Strip/ArrowLeft")) << "the applied group is the first";
        EXPECT_FALSE(SkinDumpShows(d, "MainMenu/Play")) << "the menu's elements hide";
    }
    runUntil(3.0);
    {
        const nlohmann::json d = dump();
        EXPECT_EQ(SkinDumpText(d, "SkinScreen/Footer/Name"), "Farmhand");
        EXPECT_EQ(SkinDumpText(d, "SkinScreen/Footer/Select/Face/Caption"), "Select");
        EXPECT_EQ(SkinDumpText(d, "SkinScreen/Footer/Boost/Badge/Percentage"), "3%");
        EXPECT_EQ(SkinDumpText(d, "SkinScreen/Footer/Boost/Description"), "Speed +3%");
    }
    runUntil(4.0);
    EXPECT_EQ(Progress::GameData::CurrentSkinGroup().ToString(), "farmhand");
    EXPECT_TRUE(SkinDumpShows(dump(), "SkinScreen/Footer/Select/Face/Applied"));
    runUntil(5.0);
    EXPECT_FALSE(SkinDumpShows(dump(), "SkinScreen/"));
    EXPECT_FALSE(SkinDumpShows(dump(), "MainMenu/QuitPrompt"));
    EXPECT_TRUE(SkinDumpShows(dump(), "MainMenu/Play"));

    // A match from the menu, as the play button starts it.
    App::MatchRunner::Options match;
    match.Level = "meadow";
    match.Seed = 5;
    match.Duration = 12.0;
    match.ResultJson = (dir.Path() / "result.json").string();
    ASSERT_EQ(App::MatchRunner(app.Loop(), app.Flow(), app.Match()).Run(match), 0);
    app.ShutDown();

    std::ifstream resultFile(dir.Path() / "result.json");
    const nlohmann::json result = nlohmann::json::parse(resultFile);
    int users = 0;
    for (const auto& p : result["players"])
        if (p["isPlayer"].get<bool>()) {
            ++users;
            EXPECT_EQ(p["skin"]["group"], "farmhand");
        }
    EXPECT_EQ(users, 1);

    std::ifstream events(DataDir() / "analytics" / "appmetrica.jsonl");
    ASSERT_TRUE(events.good());
    std::vector<nlohmann::json> changes;
    for (std::string line; std::getline(events, line);)
        if (const nlohmann::json e = nlohmann::json::parse(line); e["event"] == "skin_changed")
            changes.push_back(e);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["props"]["skin_name"], "Skin_Farmhand");
}

} // namespace
