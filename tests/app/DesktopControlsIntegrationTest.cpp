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

TEST_F(DesktopControlsIntegrationTest, HeldKeysAndTheStickSteerTheHarvesterTheWayTheyPoint) {
    // Into a match with the keyboard; then W, Right and the stick pushed left,
    // each held for 2.5 s. The game camera looks along +z from a fixed
    // direction: screen up is course 0, right 90, left 270.
    const fs::path script = dir.Write("input.jsonl", R"({"t": 1.0, "key": "Up"}
{"t": 1.2, "key": "Enter"}
{"t": 3.0, "key": "W", "hold": 2.5}
{"t": 6.0, "key": "Right", "hold": 2.5}
{"t": 9.0, "stick": [-1, 0]}
{"t": 11.5, "stick": [0, 0]}
)");
    App::GameApp app(Options(script));
    app.StartUp();
    RunTo(app, 2.5);
    ASSERT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay);
    const Harvesters::HarvesterMachine& user = *app.Match().User();
    const float start = user.CurrentDirection();
    RunTo(app, 2.95);
    EXPECT_NEAR(Util::VectorExt::DeltaAngle(start, user.CurrentDirection()), 0.0f, 0.5f)
        << "left alone it goes straight";
    struct Hold {
        const char* what;
        double from, to;
        float wanted; // world course of the held direction
        float side;   // +1 the short way round is clockwise, -1 anticlockwise
    };
    // Each start heading is where the previous hold left the harvester: 180, about 270, about 0.
    const Hold holds[] = {
        {"W from heading 180: a half turn, right way round by the clamp", 3.0, 5.5, 0.0f, 1.0f},
        {"Right from about 270", 6.0, 8.5, 90.0f, 1.0f},
        {"the stick pushed left from about 0", 9.0, 11.5, 270.0f, -1.0f}};
    for (const Hold& h : holds) {
        RunTo(app, h.from);
        const float before = user.CurrentDirection();
        RunTo(app, h.to);
        const float after = user.CurrentDirection();
        const float gapBefore = std::fabs(Util::VectorExt::DeltaAngle(before, h.wanted));
        const float gapAfter = std::fabs(Util::VectorExt::DeltaAngle(after, h.wanted));
        EXPECT_LT(gapAfter, gapBefore - 30.0f) << h.what << ": from " << before << " to " << after;
        EXPECT_GT(Util::VectorExt::DeltaAngle(before, after) * h.side, 30.0f) << h.what;
    }
    EXPECT_EQ(app.Flow().Manager->CurrentState(), GameState::GamePlay);
    app.ShutDown();
}

} // namespace
