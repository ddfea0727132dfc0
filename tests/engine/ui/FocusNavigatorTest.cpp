#include "engine/ui/FocusNavigator.h"

#include "engine/app/AppLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Three buttons on a 1080 x 1920 canvas: two side by side near the top (the
// right one a little lower, still in the row), one below them.
struct FocusMenu {
    AppLoop loop;
    Input input;
    EventSystem events;
    Scene scene{loop};
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    FocusNavigator nav{scene};
    std::string clicked;

    FocusMenu() {
        input.SetScreenSize({540, 960});
        canvas.SetScreenSize({540, 960});
        AddButton("Right", {800, 1480});
        AddButton("Left", {280, 1500});
        AddButton("Below", {540, 600});
    }
    RectTransform& Box(const char* name, glm::vec2 centre, glm::vec2 size) {
        SceneObject& o = scene.CreateObject(name, &root);
        auto& rt = o.AddComponent<RectTransform>();
        rt.AnchorAt({0, 0});
        rt.Pivot = {0.5f, 0.5f};
        rt.AnchoredPosition = centre;
        rt.SizeDelta = size;
        o.AddComponent<Image>();
        return rt;
    }
    void AddButton(const char* name, glm::vec2 centre) {
        Box(name, centre, {300, 160}).Object().AddComponent<Button>().OnClick.Subscribe([this, name] {
            clicked += name;
        });
    }
    // One frame with these keys pressed.
    void Keys(std::initializer_list<SDL_Keycode> keys) {
        input.BeginFrame();
        for (SDL_Keycode k : keys) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k;
            input.HandleEvent(e);
        }
        nav.Process(input, events);
    }
    std::string Focused() const { return nav.Focused() ? nav.Focused()->Object().Name() : ""; }
};

TEST(FocusNavigatorTest, ArrowsWalkTheButtonsInReadingOrderAndEnterPressesTheFocusedOne) {
    FocusMenu m;
    m.Keys({SDLK_RETURN});
    EXPECT_EQ(m.clicked, "") << "nothing is focused yet";
    std::string order;
    for (int i = 0; i < 4; ++i) {
        m.Keys({SDLK_DOWN});
        order += m.Focused() + " ";
    }
    EXPECT_EQ(order, "Left Right Below Left ");
    m.Keys({SDLK_UP});
    EXPECT_EQ(m.Focused(), "Below") << "back, round the start";
    m.Keys({SDLK_LEFT});
    EXPECT_EQ(m.Focused(), "Right");
    // The ring goes round the focused button, outside it.
    const auto ring = FindVisibleWidget(m.scene, "FocusRing/Bottom");
    ASSERT_TRUE(ring);
    EXPECT_NEAR(ring->Rect.Min.x, 800 - 150 - 14, 0.01f);
    EXPECT_NEAR(ring->Rect.Min.y, 1480 - 80 - 14, 0.01f);
    m.Keys({SDLK_SPACE});
    m.Keys({SDLK_RETURN});
    EXPECT_EQ(m.clicked, "RightRight");
}

TEST(FocusNavigatorTest, CoveredGoneTypingAndPointerPressesKeepTheFocusAway) {
    FocusMenu m;
    // A cover over the lower button (a prompt's backdrop) takes it out of reach.
    SceneObject& cover = m.Box("Cover", {540, 600}, {1080, 400}).Object();
    std::string order;
    for (int i = 0; i < 3; ++i) {
        m.Keys({SDLK_RIGHT});
        order += m.Focused() + " ";
    }
    EXPECT_EQ(order, "Left Right Left ");
    cover.SetActive(false);
    // The focused button going away ends the focus and hides the ring.
    m.scene.Find("Canvas/Left")->SetActive(false);
    m.Keys({});
    EXPECT_EQ(m.Focused(), "");
    EXPECT_FALSE(FindVisibleWidget(m.scene, "FocusRing/Top"));
    m.scene.Find("Canvas/Left")->SetActive(true);

    // While an element is selected (an input field being edited) keys are its own.
    m.events.SetSelected(m.scene.Find("Canvas/Below")->GetComponent<Button>());
    m.Keys({SDLK_DOWN});
    EXPECT_EQ(m.Focused(), "");
    m.events.SetSelected(nullptr);
    // So do Suspended's (play steers with them).
    m.nav.Suspended = [] { return true; };
    m.Keys({SDLK_DOWN});
    EXPECT_EQ(m.Focused(), "");
    m.nav.Suspended = nullptr;

    m.Keys({SDLK_DOWN});
    ASSERT_EQ(m.Focused(), "Left");
    // A pointer press hides the focus: pointer users never see it.
    m.input.BeginFrame();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 10;
    m.input.HandleEvent(down);
    m.nav.Process(m.input, m.events);
    EXPECT_EQ(m.Focused(), "");
    EXPECT_FALSE(FindVisibleWidget(m.scene, "FocusRing/Top"));
    EXPECT_EQ(m.clicked, "");
}

} // namespace
