#include "harvesters/GameInput.h"
#include "core/signals/Hub.h"
#include "engine/input/Pointer.h"
#include "harvesters/GamePlayControl.h"
#include "progress/GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Harvesters::ESwipeType;
using Harvesters::GameInput;
using Harvesters::InputData;

namespace {

// Frames of 0.03 s keep every press length clear of the 0.2 s short-swipe limit.
constexpr float Frame = 0.03f;

// A joystick of radius 100 px fed by a pointer the test moves, recording what
// it publishes and which tap signals it fires.
class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = std::make_unique<Progress::GameConfig>();
        input.pointerOverride = &pointer;
        input.m_Radius = glm::vec3(100.0f, 100.0f, 0.0f);
        input.m_InputEnabled = true;
        sub = input.GetScreenNormAsObservable().Subscribe(
            [this](const InputData& d) { published.push_back(d); });
        using Core::Hub;
        taps.push_back(Hub::TapDown.Subscribe([this](const glm::vec2&) { signals += "D"; }));
        taps.push_back(Hub::TapHeld.Subscribe([this](const glm::vec2&) { signals += "H"; }));
        taps.push_back(Hub::TapUp.Subscribe([this] { signals += "U"; }));
    }
    void TearDown() override {
        sub.Dispose();
        for (auto& t : taps)
            t.Dispose();
        config.reset();
        Progress::GameConfig::ResetForTests();
        Core::Hub::ResetForTests();
    }
    // One frame with the pointer held at p.
    void Hold(glm::vec2 p) {
        pointer.BeginFrame();
        if (pointer.IsDown())
            pointer.MoveTo(Engine::PointerSource::Touch, p);
        else
            pointer.Press(Engine::PointerSource::Touch, p);
        input.ManageInput(Frame);
    }
    void Release(glm::vec2 p) {
        pointer.BeginFrame();
        pointer.Release(Engine::PointerSource::Touch, p);
        input.ManageInput(Frame);
    }
    // Press at the origin, drag along `to` over `frames` held frames, then release there.
    void Drag(glm::vec2 to, int frames) {
        const glm::vec2 from(300.0f, 400.0f);
        for (int i = 0; i < frames; ++i)
            Hold(from + to * (static_cast<float>(i) / static_cast<float>(frames - 1)));
        Release(from + to);
    }
    int Count(ESwipeType type) const {
        int n = 0;
        for (const InputData& d : published)
            n += d.SwipeType == type ? 1 : 0;
        return n;
    }

    std::unique_ptr<Progress::GameConfig> config;
    Engine::Pointer pointer;
    GameInput input;
    std::vector<InputData> published;
    std::string signals;
    Rx::Subscription sub;
    std::vector<Rx::Subscription> taps;
};

TEST_F(GameInputTest, QuickFlickGivesOneShortValueAndASmallTurn) {
    Drag({100.0f, 0.0f}, 4); // 0.12 s
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0].SwipeType, ESwipeType::Short);
    EXPECT_NEAR(published[0].NormalizedAxis.x, 1.0f, 1e-6f);
    EXPECT_EQ(published[1].SwipeType, ESwipeType::Unknown);
    EXPECT_EQ(published[1].NormalizedAxis, glm::vec2(0.0f));
    EXPECT_EQ(signals, "DHU");

    Harvesters::GamePlayControl control;
    const float course = control.AlignedCourse(published[0], 0.0f);
    EXPECT_FLOAT_EQ(course, 5.0f);
}

TEST_F(GameInputTest, HeldDragPublishesLongEveryFrameAfterTheShortTime) {
    Drag({0.0f, 300.0f}, 30); // 0.9 s, three radii long
    // Frames 7..30 are past 0.2 s.
    EXPECT_EQ(Count(ESwipeType::Long), 24);
    EXPECT_EQ(Count(ESwipeType::Short), 0);
    const InputData& last = published[published.size() - 2];
    EXPECT_NEAR(last.NormalizedAxis.y, 1.0f, 1e-6f) << "a drag of three radii is capped at length 1";
    EXPECT_EQ(published.back().SwipeType, ESwipeType::Unknown);
    EXPECT_EQ(signals.front(), 'D');
    EXPECT_EQ(signals.back(), 'U');
    EXPECT_EQ(std::count(signals.begin(), signals.end(), 'H'), 24);
}

TEST_F(GameInputTest, DeadZoneAndLeavingPlay) {
    // (0.04, 0.04) of the radius stays inside the dead zone: only the release's zero goes out.
    Drag({4.0f, 4.0f}, 30);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].SwipeType, ESwipeType::Unknown);

    // Leaving play while held acts as a release; the held finger starts nothing new.
    published.clear();
    signals.clear();
    for (int i = 0; i < 20; ++i)
        Hold({300.0f + 10.0f * static_cast<float>(i), 400.0f});
    input.m_InputEnabled = false;
    Hold({600.0f, 400.0f});
    Hold({600.0f, 400.0f});
    EXPECT_EQ(published.back().SwipeType, ESwipeType::Unknown);
    EXPECT_EQ(signals.back(), 'U');
    EXPECT_EQ(std::count(signals.begin(), signals.end(), 'D'), 1);
    EXPECT_FALSE(input.IsMoving());
}

TEST_F(GameInputTest, WithoutConfigurationEveryPressIsALongDrag) {
    config.reset();
    Progress::GameConfig::ResetForTests();
    Drag({50.0f, 0.0f}, 3);
    // The press frame has no offset yet; the next two publish Long.
    EXPECT_EQ(Count(ESwipeType::Long), 2);
    EXPECT_EQ(Count(ESwipeType::Short), 0);
}

} // namespace
