// Reduced motion turns the interface's plain slides into cuts: a leaderboard
// plate taking a new place and the carousel of fields scrolling to a field
// are there after one frame with the setting on (the plate fading in where it
// lands), and slide over many frames without it. Either way they end where
// the slide would have.
#include "ui/MainMenu/MainMenuLevels.h"
#include "ui/MainMenu/MenuLevel.h"
#include "ui/RankPlateUI.h"

#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A slide under way: one frame of it, and how far it has come (0 at its start, 1 at its end).
struct Slide {
    std::function<void()> Step;
    std::function<float()> Progress;
};

struct SlideCase {
    const char* Name;
    // Builds the widget in the scene and starts its slide.
    std::function<Slide(Engine::Scene&)> Start;
};

Slide PlateSlide(Engine::Scene& scene) {
    Engine::SceneObject& obj = scene.CreateObject("Plate");
    auto& rt = obj.AddComponent<Engine::RectTransform>();
    rt.SizeDelta = {300.0f, 58.0f};
    auto& plate = obj.AddComponent<UI::RankPlateUI>();
    plate.m_Root = &rt;
    plate._rectTransform = &rt;
    plate._fadeGroup = &obj.AddComponent<Engine::CanvasGroup>();
    plate.SetPosition({0.0f, -132.0f});
    // Up two places, towards the first.
    plate.MoveTo({0.0f, 0.0f}, 0.5f);
    return {[&plate, &scene] {
                plate.OnSystemUpdate(Frame);
                scene.Loop().RunFrame();
            },
            [&plate] { return 1.0f - plate.Position().y / -132.0f; }};
}

Slide CarouselSlide(Engine::Scene& scene) {
    Engine::SceneObject& root = scene.CreateObject("Strip");
    auto& strip = scene.CreateObject("Levels").AddComponent<UI::MainMenu::MainMenuLevels>();
    strip.worldRoot = &root.GetTransform();
    strip.moveSpeed = 1000.0f;
    for (int i = 0; i < 4; ++i)
        strip.menuLevels.push_back(
            &scene.CreateObject("Field", &root).AddComponent<UI::MainMenu::MenuLevel>());
    strip.ForceGotoLevel(0);
    strip.GotoLevel(2);
    return {[&strip] { strip.OnSystemUpdate(Frame); },
            [&strip] { return strip.StripY() / (-2.0f * strip.dragLevelDeltaPos); }};
}

class ReducedMotionTest : public ::testing::TestWithParam<SlideCase> {
protected:
    void TearDown() override { Core::Hub::ResetForTests(); }
};

TEST_P(ReducedMotionTest, ASlideIsACutWithReducedMotionAndASlideWithout) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Engine::AppLoop loop;
        Engine::Tweening::TweenManager::Of(loop).SetReducedMotion(reduced);
        Engine::Scene scene{loop};
        const Slide slide = GetParam().Start(scene);
        slide.Step();
        if (reduced) {
            EXPECT_FLOAT_EQ(slide.Progress(), 1.0f) << "there after one frame";
        } else {
            EXPECT_GT(slide.Progress(), 0.0f);
            EXPECT_LT(slide.Progress(), 0.2f) << "one frame is a small part of the slide";
        }
        for (int i = 0; i < 120; ++i)
            slide.Step();
        EXPECT_FLOAT_EQ(slide.Progress(), 1.0f) << "the same end";
    }
}

INSTANTIATE_TEST_SUITE_P(Slides, ReducedMotionTest,
                         ::testing::Values(SlideCase{"LeaderboardPlate", PlateSlide},
                                           SlideCase{"CarouselToAField", CarouselSlide}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The plate cut to its place fades in there instead, quickly; a slide shows it whole throughout.
TEST(ReducedMotionPlateTest, ACutPlateFadesInWhereItLands) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Engine::AppLoop loop;
        Engine::Tweening::TweenManager::Of(loop).SetReducedMotion(reduced);
        Engine::Scene scene{loop};
        const Slide slide = PlateSlide(scene);
        auto* plate = scene.Find("Plate");
        ASSERT_NE(plate, nullptr);
        const auto* group = plate->GetComponent<Engine::CanvasGroup>();
        loop.RunFrame();
        if (reduced)
            EXPECT_LT(group->Alpha, 0.5f);
        else
            EXPECT_EQ(group->Alpha, 1.0f);
        for (int i = 0; i < 30; ++i)
            slide.Step();
        EXPECT_EQ(group->Alpha, 1.0f);
        EXPECT_EQ(plate->GetComponent<UI::RankPlateUI>()->PopScale(), 1.0f);
    }
}

} // namespace
