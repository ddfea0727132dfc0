// Desktop controls in whole headless runs under the strict log, driven by
// --input scripts: the arrow keys walk the menu's buttons with a ring on the
// focused one and Enter presses play; in the match, held keys and the
// gamepad's stick steer the user's harvester each way.
#include "app/GameApp.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UIDump.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/GameData.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/UIManager.h"
#include "util/VectorExt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Core::GameState;

class DesktopControlsIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { Progress::GameData::ResetForTests(); }
    void TearDown() override { Progress::GameData::ResetForTests(); }
    App::CommandLine Options(const fs::path& script) const {
        App::CommandLine o;
        o.Headless = true;
        o.Seed = 4;
        o.Culture = "en-US";
        o.DataDir = (dir.Path() / "data").string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        o.InputScript = script.string();
        o.Duration = 12.0;
        return o;
    }
    static void RunTo(App::GameApp& app, double gameTime) {
        while (app.Loop().Time().GameTime < gameTime)
            app.Loop().RunFrame();
    }
    static std::string FocusedName(App::GameApp& app) {
        const Engine::Button* b = app.Focus().Focused();
        return b ? b->Object().Name() : "";
    }

    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
};

TEST_F(DesktopControlsIntegrationTest, ArrowKeysWalkTheMenuWithARingAndEnterPressesPlay) {
    const fs::path script = dir.Write("input.jsonl", R"({"t": 1.0, "key": "Up"}
{"t": 1.2, "key": "Down"}
{"t": 1.4, "key": "Up"}
{"t": 2.0, "key": "Enter"}
)");
    App::GameApp app(Options(script));
    app.StartUp();
    RunTo(app, 0.9);
    EXPECT_EQ(FocusedName(app), "") << "no focus until a key asks for it";
    EXPECT_FALSE(Engine::FindVisibleWidget(app.GetScene(), "FocusRing/Top"));
    RunTo(app, 1.1);
    // Up from nothing: the last button in reading order, the big play button at the bottom.
    EXPECT_EQ(FocusedName(app), "Play");
    RunTo(app, 1.3);
    EXPECT_EQ(FocusedName(app), "Skins") << "Down wraps round to the first button, at the top";
    RunTo(app, 1.5);
    ASSERT_EQ(FocusedName(app), "Play");
    const auto play = Engine::FindVisibleWidget(app.GetScene(), "MainMenu/Play");
    const auto ring = Engine::FindVisibleWidget(app.GetScene(), "FocusRing/Top");
    ASSERT_TRUE(play && ring);
    EXPECT_LT(ring->Rect.Min.x, play->Rect.Min.x) << "the ring goes round the button";
    EXPECT_GT(ring->Rect.Min.x + ring->Rect.Size.x, play->Rect.Min.x + play->Rect.Size.x);
    EXPECT_GT(ring->Rect.Min.y, play->Rect.Min.y + play->Rect.Size.y);
    EXPECT_EQ(app.Flow().Manager->CurrentState(), GameState::MainMenu);
    RunTo(app, 4.0);
    EXPECT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay) << "Enter on play started a match";
    EXPECT_EQ(FocusedName(app), "") << "the focus went with the menu";
    app.ShutDown();
}

} // namespace
