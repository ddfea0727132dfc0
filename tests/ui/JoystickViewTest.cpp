// The joystick overlay follows its joystick: a ring where the finger went
// down, the handle on its circle towards the finger, nothing outside a press.
#include "ui/JoystickView.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "harvesters/JoystickUI.h"

#include <gtest/gtest.h>

namespace {

using Core::Hub;

class JoystickViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Hub::ResetForTests();
        // 540 x 960 against the 1080 x 1920 reference: half a pixel per canvas unit.
        canvasObject.AddComponent<Engine::Canvas>().SetScreenSize({540, 960});
        joystick = &scene.CreateObject("Controls").AddComponent<Harvesters::JoystickUI>();
        view = &canvasObject.AddComponent<UI::JoystickView>();
        view->_joystick = joystick;
        Hub::GameStarted.Fire();
    }
    void TearDown() override { Hub::ResetForTests(); }

    glm::vec2 BaseAt() const { return view->Base()->GetComponent<Engine::RectTransform>()->AnchoredPosition; }
    glm::vec2 HandleAt() const {
        return view->Handle()->GetComponent<Engine::RectTransform>()->AnchoredPosition;
    }

    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Engine::SceneObject& canvasObject = scene.CreateObject("OverlayCanvas");
    Harvesters::JoystickUI* joystick = nullptr;
    UI::JoystickView* view = nullptr;
};

TEST_F(JoystickViewTest, ShowsTheBaseWhereThePressLandsAndTheHandleTowardsTheFinger) {
    loop.RunFrame();
    EXPECT_FALSE(view->Base()->ActiveSelf()) << "hidden before any press";

    Hub::TapDown.Fire(glm::vec2(100.0f, 200.0f));
    loop.RunFrame();
    ASSERT_TRUE(view->Base()->ActiveSelf());
    EXPECT_EQ(BaseAt(), glm::vec2(200.0f, 400.0f)) << "screen pixels to canvas units";
    EXPECT_EQ(HandleAt(), glm::vec2(0.0f)) << "a finger on the centre leaves the handle there";

    // Straight up from the press, any distance: the handle on its circle above the centre.
    Hub::TapHeld.Fire(glm::vec2(100.0f, 500.0f));
    loop.RunFrame();
    EXPECT_NEAR(HandleAt().x, 0.0f, 1e-4f);
    EXPECT_NEAR(HandleAt().y, joystick->_maxRadius, 1e-4f);
    EXPECT_EQ(BaseAt(), glm::vec2(200.0f, 400.0f)) << "the base stays where the press began";

    Hub::TapUp.Fire();
    loop.RunFrame();
    EXPECT_FALSE(view->Base()->ActiveSelf());
}

TEST_F(JoystickViewTest, NothingShowsOutsideAMatch) {
    Hub::GameOver.Fire(Core::GameOverData{});
    Hub::TapDown.Fire(glm::vec2(100.0f, 200.0f));
    loop.RunFrame();
    EXPECT_FALSE(view->Base()->ActiveSelf());
}

} // namespace
