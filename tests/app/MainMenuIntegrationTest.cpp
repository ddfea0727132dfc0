// The main menu in whole headless runs (under the strict log): a save one
// match short of the second field's requirements plays a match, and back in
// the menu the second field is open, the skin group it grants is the user's,
// the carousel stands on it, and all of it is in the saved game; a run
// without a level opens on the menu, where a scripted tap on play starts a
// match and Escape, answered, ends the run; the two advert offers pay out
// through the house adverts and are gone once taken, and without adverts
// they are not offered. The gift of the new field bursts open with pooled particles.
#include "app/GameApp.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/services/PreferencesStore.h"
#include "engine/ui/UIDump.h"
#include "progress/GameData.h"
#include "progress/GameDataSaveObject.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/GameScreens.h"
#include "ui/MainMenu/HarvesterUI.h"
#include "ui/MainMenu/MainMenuLevels.h"
#include "ui/MainMenu/MainMenuScreen.h"
#include "ui/MainMenu/MainMenuUI.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Core::GameState;

// Whether a widget of the dump sits at path or below it.
bool Shows(const nlohmann::json& dump, const std::string& path) {
    for (const auto& w : dump["widgets"])
        if (w["path"].get<std::string>().rfind(path, 0) == 0) return true;
    return false;
}

class MainMenuIntegrationTest : public ::testing::Test {
protected:
    // Each run loads its own saved game.
    void SetUp() override { Progress::GameData::ResetForTests(); }
    void TearDown() override { Progress::GameData::ResetForTests(); }
    fs::path DataDir() const { return dir.Path() / "data"; }
    // A saved game with harvest towards the second field.
    void WriteSave(int wheat) const {
        Progress::GameDataSaveObject record;
        record.playerName = "Tester";
        record.LastOpenLevelId = "meadow";
        record.HarvestedPlantsData = {{"wheat", wheat}};
        fs::create_directories(DataDir());
        Engine::PreferencesStore store(DataDir());
        store.SetString(Progress::GameData::StorageKey, record.ToJsonText());
        ASSERT_TRUE(store.Flush());
    }
    Progress::GameDataSaveObject ReadSave() const {
        Engine::PreferencesStore store(DataDir());
        std::vector<std::string> wrong;
        return Progress::GameDataSaveObject::FromJson(
            nlohmann::json::parse(store.GetString(Progress::GameData::StorageKey)), wrong);
    }
    App::CommandLine Options() const {
        App::CommandLine o;
        o.Headless = true;
        o.Seed = 4;
        o.Culture = "en-US";
        o.DataDir = DataDir().string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        return o;
    }
    // Runs until the state machine is in state, or frames ran out.
    static bool RunUntil(App::GameApp& app, GameState state, int frames = 1200) {
        for (int i = 0; i < frames && app.Flow().Manager->CurrentState() != state; ++i)
            app.Loop().RunFrame();
        return app.Flow().Manager->CurrentState() == state;
    }

    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
};

TEST_F(MainMenuIntegrationTest,
       AMatchThatCompletesTheRequirementsOpensTheNextFieldWithItsSkinAndTheCarouselOnIt) {
    // barley_hills asks for 400 wheat and grants the farmhand group.
    WriteSave(399);
    App::CommandLine o = Options();
    o.Level = "meadow";
    o.Autopilot = true;
    o.Duration = 25.0;
    o.ResultJson = (dir.Path() / "result.json").string();
    App::GameApp app(o);
    app.StartUp();
    ASSERT_EQ(app.Run(), 0);
    // The match to its end (a revive offer runs out on its own), then back to the menu as collecting does.
    for (int i = 0; i < 900 && app.Flow().Manager->CurrentState() != GameState::GameOver; ++i) {
        if (app.Flow().Manager->CurrentState() == GameState::GamePlay) app.Flow().Manager->ForceTimeout();
        app.Loop().RunFrame();
    }
    ASSERT_EQ(app.Flow().Manager->CurrentState(), GameState::GameOver);
    const Core::PlantCounts* earned = Core::IngameManager::Instance()->EarnedPlants();
    ASSERT_TRUE(earned && earned->Size() > 0) << "the autopilot mowed something";
    app.Flow().Manager->ShowMainMenu();
    UI::MainMenu::MainMenuUI& menu = *app.Screens().Menu;
    app.Loop().RunFrame();
    for (int i = 0; i < 900 && menu.InputBlocked(); ++i)
        app.Loop().RunFrame();
    ASSERT_FALSE(menu.InputBlocked()) << "the collection and the unlock end";

    EXPECT_EQ(Progress::GameData::LastOpenLevel(), "barley_hills");
    EXPECT_TRUE(Progress::GameData::IsSkinUnlocked("farmhand"));
    EXPECT_EQ(Progress::GameData::CurrentSkinGroup().ToString(), "farmhand") << "the new group is put on";
    EXPECT_EQ(menu.mainMenuLevels->SelectedLevel(), 2);
    const nlohmann::json dump = Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
    ASSERT_FALSE(dump["screens"].empty());
    EXPECT_EQ(dump["screens"][0], "MainMenuScreen");
    // The gift bursts open into the farmhand harvester, and the menu shows the group's boost.
    std::string boost, description;
    for (int i = 0; i < 300 && boost.empty(); ++i) {
        app.Loop().RunFrame();
        const nlohmann::json now = Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
        for (const nlohmann::json& w : now["widgets"]) {
            if (w["path"] == "MainMenu/Boost/Badge/Percentage") boost = w["text"].get<std::string>();
            if (w["path"] == "MainMenu/Boost/Description") description = w["text"].get<std::string>();
        }
    }
    EXPECT_EQ(description, "Speed +3%");
    EXPECT_EQ(boost, "3%");
    // It bursts with a pooled particle effect that goes back to its pool once its particles are gone.
    Engine::ObjectPooler& pooler = app.GetScene().Pooler();
    ASSERT_EQ(pooler.InUseCount(UI::MainMenu::MainMenuScreen::GiftBurstTemplate), 1u);
    app.Loop().RunFrame(); // the bursts fire in the effect's first update
    int live = 0;
    for (const auto* s : Engine::Particles::ParticleSystem::LiveSystems())
        if (s->Layer == UI::MainMenu::MainMenuScreen::MenuLayer) live += s->ParticleCount();
    EXPECT_GT(live, 50) << "confetti, ribbons and a puff";
    for (int i = 0; i < 60 * 12 && pooler.InUseCount(UI::MainMenu::MainMenuScreen::GiftBurstTemplate) > 0;
         ++i)
        app.Loop().RunFrame();
    EXPECT_EQ(pooler.InUseCount(UI::MainMenu::MainMenuScreen::GiftBurstTemplate), 0u);
    app.ShutDown();

    const Progress::GameDataSaveObject saved = ReadSave();
    EXPECT_EQ(saved.LastOpenLevelId, "barley_hills");
    EXPECT_EQ(saved.CurrentSkinGroup, "farmhand");
    EXPECT_NE(std::find(saved.UnlockedSkinGroups.begin(), saved.UnlockedSkinGroups.end(), "farmhand"),
              saved.UnlockedSkinGroups.end());
    EXPECT_TRUE(saved.HarvestedPlantsData.empty()) << "an unlock spends the plants";
}

TEST_F(MainMenuIntegrationTest, ARunWithoutALevelOpensOnTheMenuWherePlayStartsTheLastOpenField) {
    WriteSave(0);
    // Escape asks, "No" takes it back, play starts.
    const fs::path script = dir.Write("input.jsonl", R"({"t": 1.0, "key": "Escape"}
{"t": 1.5, "tap": "MainMenu/QuitPrompt/Card/No"}
{"t": 2.0, "tap": "MainMenu/Play"}
)");
    App::CommandLine o = Options();
    o.InputScript = script.string();
    o.Duration = 4.0;
    App::GameApp app(o);
    app.StartUp();
    ASSERT_TRUE(RunUntil(app, GameState::MainMenu, 5));
    // The start-up's loading overlay with its bar, then the menu.
    EXPECT_EQ(UI::UIManager::VisibleScreenNames(),
              (std::vector<std::string>{"LoadingScreen", "MainMenuScreen"}));
    EXPECT_TRUE(Shows(Engine::DumpUI(app.GetScene(), {}), "LoadingScreen/Progress/Fill"));
    app.Loop().RunFrames(40);
    EXPECT_EQ(UI::UIManager::VisibleScreenNames(), std::vector<std::string>{"MainMenuScreen"});
    ASSERT_EQ(app.Run(), 0);
    EXPECT_FALSE(app.Loop().QuitRequested());
    EXPECT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay) << "the tap on play started a match";
    EXPECT_EQ(Core::IngameManager::Instance()->CurrentLevelId, "meadow");
    app.ShutDown();
}

TEST_F(MainMenuIntegrationTest, EscapeAnsweredWithQuitEndsARunBeforeItsLimit) {
    WriteSave(0);
    const fs::path script = dir.Write("input.jsonl", R"({"t": 1.0, "key": "Escape"}
{"t": 1.5, "tap": "MainMenu/QuitPrompt/Card/Yes"}
)");
    App::CommandLine o = Options();
    o.InputScript = script.string();
    o.Frames = 1200;
    App::GameApp app(o);
    app.StartUp();
    ASSERT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.Loop().QuitRequested());
    EXPECT_LT(app.Loop().Time().FrameCount, 200u);
    app.ShutDown();
}

TEST_F(MainMenuIntegrationTest, TheOffersPayOutThroughTheirAdvertsAndAreGoneOnceTaken) {
    WriteSave(0);
    // The bigger reel first; the bonus gift once its cooldown (5 s from start) is over.
    const fs::path script = dir.Write("input.jsonl", R"({"t": 1.0, "tap": "MainMenu/Offers/StartBigger"}
{"t": 7.5, "tap": "MainMenu/Offers/BonusPlant"}
)");
    App::CommandLine o = Options();
    o.InputScript = script.string();
    o.Ads = "fill";
    o.Duration = 17.0;
    App::GameApp app(o);
    app.StartUp();
    const auto& menu = *app.Screens().Menu;
    while (app.Loop().Time().GameTime < 7.0)
        app.Loop().RunFrame();
    EXPECT_TRUE(Progress::GameData::StartBigger()) << "the advert was watched";
    EXPECT_TRUE(menu.harvester->IsBigger());
    ASSERT_TRUE(menu.BonusOfferExists());
    const int gift = menu.BonusPlantCount();
    // A share of the 400 wheat the second field asks for.
    EXPECT_TRUE(gift == 60 || gift == 80 || gift == 100) << gift;
    ASSERT_EQ(app.Run(), 0);
    EXPECT_FALSE(menu.InputBlocked());
    const nlohmann::json dump = Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
    EXPECT_FALSE(Shows(dump, "MainMenu/Offers/StartBigger")) << "a bigger start is saved already";
    EXPECT_FALSE(Shows(dump, "MainMenu/Offers/BonusPlant")) << "the gift was taken in this visit";
    app.ShutDown();
    const Progress::GameDataSaveObject saved = ReadSave();
    EXPECT_TRUE(saved.StartBigger);
    ASSERT_EQ(saved.HarvestedPlantsData.size(), 1u);
    EXPECT_EQ(saved.HarvestedPlantsData[0].id, "wheat");
    EXPECT_EQ(saved.HarvestedPlantsData[0].count, gift);
}

TEST_F(MainMenuIntegrationTest, WithoutAdvertsNoOfferIsShown) {
    WriteSave(0);
    App::CommandLine o = Options();
    o.Ads = "nofill";
    o.Duration = 7.0;
    App::GameApp app(o);
    app.StartUp();
    ASSERT_EQ(app.Run(), 0);
    const nlohmann::json dump = Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
    EXPECT_TRUE(Shows(dump, "MainMenu/Play"));
    EXPECT_FALSE(Shows(dump, "MainMenu/Offers/"));
    app.ShutDown();
}

} // namespace
