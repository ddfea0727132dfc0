// Colour-blind safe mode in whole headless runs (under the strict log): the
// settings button switches it and the saved game keeps it, so the next start
// plays a match in the safe colours (every harvester its own palette colour,
// the dark ground); switching back in the match restores the skins' colours at
// once; and a seeded match gives the same result bytes with and without it.
#include "app/GameApp.h"
#include "app/LevelScenery.h"
#include "app/MatchScene.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/PreferencesStore.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "progress/GameContent.h"
#include "progress/GameData.h"
#include "progress/GameDataSaveObject.h"
#include "progress/SafePalette.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Core::GameState;

std::string ResultText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The colour a renderer's block gives its first slot, when it has one.
bool BlockColour(const Engine::MeshRenderer& renderer, glm::vec4& out) {
    const Engine::MaterialPropertyBlock* block = renderer.BlockFor(0);
    return block && block->TryGetVector(Engine::ShaderIds::Color, out);
}

class ColourBlindIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { Progress::GameData::ResetForTests(); }
    void TearDown() override { Progress::GameData::ResetForTests(); }
    App::CommandLine Options(const std::string& data) const {
        App::CommandLine o;
        o.Headless = true;
        o.Seed = 3;
        o.Culture = "en-US";
        o.DataDir = (dir.Path() / data).string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        return o;
    }
    bool SavedSwitch(const std::string& data) const {
        Engine::PreferencesStore store(dir.Path() / data);
        std::vector<std::string> wrong;
        return Progress::GameDataSaveObject::FromJson(
                   nlohmann::json::parse(store.GetString(Progress::GameData::StorageKey)), wrong)
            .colourBlindSafe;
    }

    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
};

TEST_F(ColourBlindIntegrationTest, TheSettingSurvivesARestartAndDressesTheNextMatchInTheSafeColours) {
    {
        // The gear opens the panel; the eye switches the mode on.
        App::CommandLine o = Options("data");
        o.InputScript = dir.Write("input.jsonl", R"({"t": 1.0, "tap": "MainMenu/Settings"}
{"t": 1.6, "tap": "MainMenu/SettingsPanel/Buttons/ColourBlind"}
)")
                            .string();
        o.Duration = 2.5;
        App::GameApp app(o);
        app.StartUp();
        ASSERT_EQ(app.Run(), 0);
        EXPECT_TRUE(Progress::GameData::ColourBlindSafe()) << "the tap switched it on";
        app.ShutDown();
    }
    ASSERT_TRUE(SavedSwitch("data"));

    Progress::GameData::ResetForTests();
    App::CommandLine o = Options("data");
    o.Level = "golden_prairie";
    o.Autopilot = true;
    o.Duration = 2.0;
    App::GameApp app(o);
    app.StartUp();
    ASSERT_EQ(app.Run(), 0);
    ASSERT_TRUE(Progress::GameData::ColourBlindSafe()) << "read back from the saved game";
    ASSERT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay);
    const Progress::SafePalette& palette = app.Content().SafeColours;

    // The user in the first colour, every rival in one of its own.
    std::set<int> slots;
    int players = 0;
    for (const Harvesters::PlayerData* p : Harvesters::HarvesterSpawner::AllPlayers) {
        ++players;
        slots.insert(p->ColourSlot);
        EXPECT_EQ(p->Machine->Color(), palette.PlayerColour(p->ColourSlot)) << p->Name;
        if (p->IsPlayer()) {
            EXPECT_EQ(p->ColourSlot, 0);
        }
    }
    EXPECT_EQ(players, 8) << "the biggest field brings seven rivals";
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(players));
    // The ground of a level (drawn in windowed runs) takes the dark soil.
    Engine::SceneObject& world = app.GetScene().CreateObject("LevelWorld");
    auto& ground = app.GetScene()
                       .CreateObject(App::LevelScenery::GroundName, &world)
                       .AddComponent<Engine::MeshRenderer>();
    App::LevelScenery::ColourGround(world);
    glm::vec4 soil;
    ASSERT_TRUE(BlockColour(ground, soil));
    EXPECT_EQ(soil, palette.Ground);

    // Switched off mid-match: the skins' colours and the model's ground come back at once.
    Progress::GameData::SetColourBlindSafe(false);
    for (const Harvesters::PlayerData* p : Harvesters::HarvesterSpawner::AllPlayers)
        EXPECT_EQ(p->Machine->Color(), p->Skin.Color) << p->Name;
    App::LevelScenery::ColourGround(world);
    EXPECT_FALSE(BlockColour(ground, soil));
    Progress::GameData::SetColourBlindSafe(true);
    EXPECT_EQ(app.Match().User()->Color(), palette.PlayerColour(0));
    app.ShutDown();
}

TEST_F(ColourBlindIntegrationTest, ASeededMatchGivesTheSameResultBytesWithTheModeOnOrOff) {
    std::string results[2];
    for (int on = 0; on < 2; ++on) {
        Progress::GameData::ResetForTests();
        const std::string data = on ? "data-on" : "data-off";
        if (on) {
            Progress::GameDataSaveObject record;
            record.colourBlindSafe = true;
            fs::create_directories(dir.Path() / data);
            Engine::PreferencesStore store(dir.Path() / data);
            store.SetString(Progress::GameData::StorageKey, record.ToJsonText());
            ASSERT_TRUE(store.Flush());
        }
        App::CommandLine o = Options(data);
        o.Level = "golden_prairie";
        o.Autopilot = true;
        o.Duration = 20.0;
        o.ResultJson = (dir.Path() / (data + ".json")).string();
        App::GameApp app(o);
        app.StartUp();
        EXPECT_EQ(Progress::GameData::ColourBlindSafe(), on == 1);
        ASSERT_EQ(app.Run(), 0);
        app.ShutDown();
        results[on] = ResultText(dir.Path() / (data + ".json"));
    }
    ASSERT_FALSE(results[0].empty());
    EXPECT_EQ(results[0], results[1]);
}

} // namespace
