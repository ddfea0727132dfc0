/*
 * Drives the on-screen joystick with tap and match signals fired by hand on Core::Hub, then reads
 * back where its base and handle ended up. The fixture builds one JoystickUI in a bare scene. No
 * frames are run, so the checks see what the signals caused on the spot. The order of signals
 * matters: a tap shows the base only between GameStarted and GameOver.
 */
#include "harvesters/JoystickUI.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

class JoystickUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneObject& obj = scene.CreateObject("Joystick");
        obj.SetActive(false);
        joystick = &obj.AddComponent<Harvesters::JoystickUI>();
        joystick->_canvasScale = 2.0f; // two screen pixels per overlay unit
        joystick->rootPosition = {270.0f, 200.0f};
        joystick->handlePosition = {0.0f, 0.0f};
        obj.SetActive(true);
    }
    void TearDown() override { Core::Hub::ResetForTests(); }

    // The scene is built from the loop and members initialise in declaration order, so the loop
    // has to come first.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Harvesters::JoystickUI* joystick = nullptr;
};

TEST_F(JoystickUITest, BaseWhereTheFingerWentDownHandleOnTheCircle) {
    Core::Hub::TapDown.Fire(glm::vec2(100.0f, 300.0f));
    EXPECT_FALSE(joystick->BaseVisible()) << "outside a match the overlay stays hidden";

    Core::Hub::GameStarted.Fire();
    Core::Hub::TapDown.Fire(glm::vec2(100.0f, 300.0f));
    EXPECT_TRUE(joystick->BaseVisible());
    EXPECT_EQ(joystick->BasePosition(), glm::vec2(50.0f, 150.0f));
    EXPECT_EQ(joystick->HandlePosition(), glm::vec2(0.0f)) << "the finger is on the centre";

    struct Case {
        glm::vec2 finger;
        glm::vec2 handle;
    };
    // The base sits at screen (100, 300), so the third finger is off by (-60, -60). Only the
    // direction counts: 100 / sqrt(2) gives 70.7107 on each axis.
    const Case cases[] = {
        {{110.0f, 300.0f}, {100.0f, 0.0f}}, // a short drag still reaches the circle
        {{100.0f, 900.0f}, {0.0f, 100.0f}}, // a long one stops on it
        {{40.0f, 240.0f}, {-70.7107f, -70.7107f}},
    };
    for (const Case& c : cases) {
        Core::Hub::TapHeld.Fire(c.finger);
        EXPECT_NEAR(joystick->HandlePosition().x, c.handle.x, 1e-3f);
        EXPECT_NEAR(joystick->HandlePosition().y, c.handle.y, 1e-3f);
    }

    Core::Hub::TapUp.Fire();
    EXPECT_FALSE(joystick->BaseVisible());
    EXPECT_EQ(joystick->BasePosition(), glm::vec2(270.0f, 200.0f)) << "defaults restored";
    EXPECT_EQ(joystick->HandlePosition(), glm::vec2(0.0f));

    Core::Hub::TapDown.Fire(glm::vec2(10.0f, 10.0f));
    Core::Hub::GameOver.Fire(Core::GameOverData{});
    EXPECT_FALSE(joystick->BaseVisible());
    // Straight to the right of the last touch: a joystick still listening would put its handle at
    // (100, 0).
    Core::Hub::TapHeld.Fire(glm::vec2(500.0f, 10.0f));
    EXPECT_EQ(joystick->HandlePosition(), glm::vec2(0.0f)) << "after the match the handle stays";
}

} // namespace
