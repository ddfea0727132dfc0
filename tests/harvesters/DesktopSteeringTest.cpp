// Steering from the keyboard and a gamepad: held keys and the left stick go
// through the platform input's event path to a deflection, and from there
// through the joystick's course mapping, relative to the camera's heading.
#include "core/signals/Hub.h"
#include "engine/input/Input.h"
#include "harvesters/GameInput.h"
#include "harvesters/GamePlayControl.h"
#include "progress/GameConfig.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Harvesters::ESwipeType;
using Harvesters::GameInput;
using Harvesters::GamePlayControl;
using Harvesters::InputData;

namespace {

float CompassOf(float v) {
    v = std::fmod(v, 360.0f);
    return v < 0.0f ? v + 360.0f : v;
}

// How far apart two courses are, either way round.
float CourseGap(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f));
}

SDL_Event SteerKeyEvent(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event SteerStickEvent(Uint8 axis, float v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = axis;
    e.caxis.value = static_cast<Sint16>(std::lround(v * 32767.0f));
    return e;
}

void SteerMoveStick(Engine::Input& in, glm::vec2 v) {
    in.HandleEvent(SteerStickEvent(SDL_CONTROLLER_AXIS_LEFTX, v.x));
    in.HandleEvent(SteerStickEvent(SDL_CONTROLLER_AXIS_LEFTY, -v.y)); // SDL's y runs down
}

// For every camera heading, what held keys or the stick ask for: the world
// course wanted (the key direction turned by the camera's heading) and the
// size of the deflection. A harvester 60 degrees short of the wanted course is
// asked to turn the full 60 at full deflection, a share of it at less.
TEST(DesktopSteeringTest, KeysAndStickToCourseForEachCameraHeading) {
    Progress::GameConfig config;
    struct Case {
        const char* name;
        std::vector<SDL_Keycode> keys;
        glm::vec2 stick;
        float screenCourse; // key direction on the screen: up 0, right 90
        float magnitude;    // 0: nothing is published
    };
    const Case cases[] = {
        {"up", {SDLK_UP}, {0, 0}, 0, 1},
        {"right", {SDLK_RIGHT}, {0, 0}, 90, 1},
        {"down", {SDLK_DOWN}, {0, 0}, 180, 1},
        {"left", {SDLK_LEFT}, {0, 0}, 270, 1},
        {"W", {SDLK_w}, {0, 0}, 0, 1},
        {"D", {SDLK_d}, {0, 0}, 90, 1},
        {"up and right: diagonal", {SDLK_UP, SDLK_RIGHT}, {0, 0}, 45, 1},
        {"S and A: diagonal", {SDLK_s, SDLK_a}, {0, 0}, 225, 1},
        {"left and right cancel, up stays", {SDLK_LEFT, SDLK_RIGHT, SDLK_UP}, {0, 0}, 0, 1},
        {"left and right cancel", {SDLK_LEFT, SDLK_RIGHT}, {0, 0}, 0, 0},
        {"all four cancel", {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}, {0, 0}, 0, 0},
        {"stick full left", {}, {-1, 0}, 270, 1},
        {"stick full down-right", {}, {std::sqrt(0.5f), -std::sqrt(0.5f)}, 135, 1},
        {"stick halfway out of its dead zone", {}, {0.6f, 0}, 90, 0.5f},
        {"stick resting inside the dead zone", {}, {0.1f, 0.1f}, 0, 0},
        {"keys win over the stick", {SDLK_UP}, {1, 0}, 0, 1},
    };
    const float headings[] = {0, 90, 180, 270, 37};
    for (const float heading : headings) {
        const float rad = heading / 57.29578f;
        const glm::vec3 cameraForward(std::sin(rad), -0.8f, std::cos(rad));
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + ", camera heading " + std::to_string(heading);
            Engine::Input in;
            for (SDL_Keycode k : c.keys)
                in.HandleEvent(SteerKeyEvent(SDL_KEYDOWN, k));
            SteerMoveStick(in, c.stick);
            GameInput reader;
            const glm::vec2 axis = reader.PadDeflection(in);
            const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
            EXPECT_NEAR(length, c.magnitude, 1e-3f) << what;
            if (c.magnitude == 0.0f) continue;

            GamePlayControl control;
            control.m_ZeroAngleOffset = GamePlayControl::ZeroAngleOffsetOf(cameraForward);
            const float wanted = CompassOf(heading + c.screenCourse);
            const float course = control.AlignedCourse(InputData{axis, ESwipeType::Long}, wanted - 60.0f);
            EXPECT_NEAR(CourseGap(control.m_ResultAngle + control.m_ZeroAngleOffset, wanted), 0.0f, 1e-2f)
                << what;
            EXPECT_NEAR(CourseGap(course, wanted - 60.0f + 60.0f * c.magnitude), 0.0f, 1e-2f) << what;
            // On the wanted course already: it is held.
            EXPECT_NEAR(CourseGap(control.AlignedCourse(InputData{axis, ESwipeType::Long}, wanted), wanted),
                        0.0f, 1e-2f)
                << what;
        }
    }
}

TEST(DesktopSteeringTest, StickDeadZoneRescalesTheRestOfTheTravel) {
    struct Case {
        glm::vec2 stick;
        glm::vec2 deflection;
    };
    const Case cases[] = {
        {{0.2f, 0.0f}, {0, 0}},                             // on the edge of the dead zone
        {{0.0f, -0.6f}, {0, -0.5f}},                        // halfway through the rest
        {{1.0f, 1.0f}, {std::sqrt(0.5f), std::sqrt(0.5f)}}, // a square stick's corner is capped at 1
        {{NAN, 0.5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 d = GameInput::StickDeflection(c.stick, 0.2f);
        EXPECT_NEAR(d.x, c.deflection.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(d.y, c.deflection.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

// The reader in a match: a held key publishes a Long deflection every frame
// and no tap signal (no joystick overlay), letting go publishes the zero value
// once, a finger takes over, and outside play nothing is published.
class PadReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reader.inputSource = &in;
        reader.m_Radius = glm::vec3(100.0f, 100.0f, 0.0f);
        reader.m_InputEnabled = true;
        sub = reader.GetScreenNormAsObservable().Subscribe(
            [this](const InputData& d) { published.push_back(d); });
        using Core::Hub;
        taps.push_back(Hub::TapDown.Subscribe([this](const glm::vec2&) { signals += "D"; }));
        taps.push_back(Hub::TapUp.Subscribe([this] { signals += "U"; }));
    }
    void TearDown() override {
        sub.Dispose();
        for (auto& t : taps)
            t.Dispose();
        Progress::GameConfig::ResetForTests();
        Core::Hub::ResetForTests();
    }
    void Frame() {
        reader.ManageInput(0.03f);
        in.BeginFrame();
    }

    Progress::GameConfig config;
    Engine::Input in;
    GameInput reader;
    std::vector<InputData> published;
    std::string signals;
    Rx::Subscription sub;
    std::vector<Rx::Subscription> taps;
};

TEST_F(PadReaderTest, HeldKeyPublishesEachFrameAndItsReleaseOnce) {
    in.HandleEvent(SteerKeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    Frame();
    Frame();
    in.HandleEvent(SteerKeyEvent(SDL_KEYUP, SDLK_RIGHT));
    Frame();
    Frame();
    ASSERT_EQ(published.size(), 3u);
    EXPECT_EQ(published[0].SwipeType, ESwipeType::Long);
    EXPECT_EQ(published[0].NormalizedAxis, glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(published[1].SwipeType, ESwipeType::Long);
    EXPECT_EQ(published[2].SwipeType, ESwipeType::Unknown);
    EXPECT_EQ(published[2].NormalizedAxis, glm::vec2(0.0f));
    EXPECT_EQ(signals, "") << "keys draw no joystick";
}

TEST_F(PadReaderTest, AFingerTakesOverFromTheKeysAndLeavingPlayStopsThem) {
    in.HandleEvent(SteerKeyEvent(SDL_KEYDOWN, SDLK_a));
    Frame();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 200;
    down.button.y = 300;
    in.HandleEvent(down);
    for (int i = 0; i < 12; ++i) // past the short-swipe time: Long drags at the press point
        Frame();
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published[0].NormalizedAxis, glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(signals, "D") << "the finger's press";
    published.clear();
    reader.m_InputEnabled = false; // the match is left
    Frame();
    Frame();
    ASSERT_EQ(published.size(), 1u) << "the finger's release only; the held key no longer steers";
    EXPECT_EQ(published[0].SwipeType, ESwipeType::Unknown);
}

} // namespace
