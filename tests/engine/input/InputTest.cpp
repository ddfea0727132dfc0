/*
 * Feeds hand-built SDL events into Input and checks the state and callbacks that come out, so no
 * window or device is needed. BeginFrame opens a new frame by clearing what belongs to one frame,
 * such as pointer events, pressed keys and entered text, while held state carries over.
 * HandleEvent then updates that state and fires the callbacks as the events arrive. Pointer
 * positions are reported from the bottom left, whereas SDL measures from the top left, so expected
 * y values are the screen height minus the SDL value. Both pointers and gamepads follow a rule of
 * one in use at a time, and losing focus releases whatever is held.
 */
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace {
// Builds a motion or a button event. The default device 0 stands for a real mouse, while
// SDL_TOUCH_MOUSEID marks the copies that SDL makes from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e;
    // SDL_Event is a union, so it is cleared as a whole to leave no stray values in the fields not
    // set here.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    // The two kinds keep their coordinates in different union members, so the member must match
    // the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from the top left, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The meaning of the two numbers depends on the window event: for a size change they are the width
// and height.
SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// A nonzero repeat marks an event that comes from the key being held down.
SDL_Event KeyDown(SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}
} // namespace

TEST(Input, TouchCountsOnceDespiteItsSyntheticMouseEvents) {
    Input in;
    // Finger fractions need the screen size to become pixels: 0.5 of 500 gives x = 250, and 0.25
    // of 1000 is 250 from the top, so y = 750.
    in.SetScreenSize({500, 1000});
    in.BeginFrame();
    // What SDL delivers for one tap: the finger, and a mouse copy marked as touch.
    in.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    in.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_TOUCH_MOUSEID));
    in.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f));
    in.HandleEvent(Mouse(SDL_MOUSEMOTION, 300, 250, SDL_TOUCH_MOUSEID));
    in.HandleEvent(Finger(SDL_FINGERUP, 7, 0.6f, 0.3f));
    in.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 300, 300, SDL_TOUCH_MOUSEID));

    const Pointer& p = in.GetPointer();
    // Six events go in and three come out, because the mouse copies are dropped.
    ASSERT_EQ(p.Events().size(), 3u);
    EXPECT_EQ(p.Events()[0].Phase, PointerPhase::Down);
    EXPECT_EQ(p.Events()[0].Position, glm::vec2(250, 750)); // from the bottom left
    EXPECT_EQ(p.Events()[1].Phase, PointerPhase::Move);
    EXPECT_EQ(p.Events()[2].Phase, PointerPhase::Up);
    EXPECT_EQ(p.Events()[2].Position, glm::vec2(300, 700));
    for (const auto& e : p.Events())
        EXPECT_EQ(e.Source, PointerSource::Touch);
    EXPECT_TRUE(p.WentDown());
    EXPECT_TRUE(p.WentUp());
    // A whole tap fits into one frame, so both edges are reported although the pointer is already
    // up. Code that looked at IsDown alone would miss it.
    EXPECT_FALSE(p.IsDown());
    // The press position stays where the finger landed, even though it lifted at (300, 700).
    EXPECT_EQ(p.DownPosition(), glm::vec2(250, 750));

    // The reference p is kept across the new frame and shows the cleared state.
    in.BeginFrame();
    EXPECT_FALSE(p.WentDown());
    EXPECT_TRUE(p.Events().empty());
}

TEST(Input, OnlyThePrimaryPointerCountsUntilItLifts) {
    Input in;
    in.SetScreenSize({100, 100});
    in.BeginFrame();
    in.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    in.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)); // second finger: ignored
    in.HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
    in.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50)); // a real mouse meanwhile: ignored
    in.HandleEvent(Mouse(SDL_MOUSEMOTION, 60, 60));
    EXPECT_EQ(in.GetPointer().Position(), glm::vec2(10, 90));
    in.HandleEvent(Finger(SDL_FINGERUP, 2, 0.8f, 0.8f)); // not the primary: still down
    EXPECT_TRUE(in.GetPointer().IsDown());
    in.HandleEvent(Finger(SDL_FINGERUP, 1, 0.2f, 0.1f));
    EXPECT_FALSE(in.GetPointer().IsDown());
    // The mouse may take over once the finger is gone.
    in.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 70, 30));
    EXPECT_TRUE(in.GetPointer().IsDown());
    EXPECT_EQ(in.GetPointer().Source(), PointerSource::Mouse);
    in.BeginFrame();
    in.HandleEvent(Mouse(SDL_MOUSEMOTION, 75, 35));
    // The press at window y 30 is 70 from the bottom and the move to 35 is 65, hence -5.
    EXPECT_EQ(in.GetPointer().Delta(), glm::vec2(5, -5)); // down the window is down the screen
}

TEST(Input, LosingFocusReleasesAHeldPointerAndReportsIt) {
    Input in;
    std::vector<bool> focus;
    in.OnFocusChanged.Add([&](bool f) { focus.push_back(f); });
    in.BeginFrame();
    in.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    in.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    in.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST)); // repeated: reported once
    EXPECT_FALSE(in.GetPointer().IsDown());
    // The list holds the press and one forced release. The second loss of focus finds nothing held
    // and adds no event.
    ASSERT_EQ(in.GetPointer().Events().size(), 2u);
    // The flag sets this release apart from a real lift, so it need not be taken for a click.
    EXPECT_TRUE(in.GetPointer().Events()[1].Cancelled);
    in.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST(Input, KeysTextResizeAndQuit) {
    Input in;
    int quits = 0, backgrounds = 0;
    glm::ivec2 resized{0};
    std::vector<Key> keys;
    in.OnQuit.Add([&] { ++quits; });
    in.OnWillEnterBackground.Add([&] { ++backgrounds; });
    in.OnScreenResized.Add([&](glm::ivec2 s) { resized = s; });
    const auto h = in.OnKeyPressed.Add([&](Key k) { keys.push_back(k); });
    // The first size is in window units and the second in drawable pixels, here twice as large.
    // The resize below gives window units alone, and the factor of 2 turns 600 x 800 into 1200 x
    // 1600.
    in.SetScreenSize({540, 960}, {1080, 1920});
    in.BeginFrame();
    in.HandleEvent(KeyDown(SDLK_F1));
    in.HandleEvent(KeyDown(SDLK_F1, 1));        // held F1 does not toggle again
    in.HandleEvent(KeyDown(SDLK_BACKSPACE, 1)); // held backspace keeps deleting
    in.HandleEvent(KeyDown(SDLK_q));            // not a key we track
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xD0\x96"); // Cyrillic capital zhe
    in.HandleEvent(text);
    in.HandleEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800));
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_APP_WILLENTERBACKGROUND;
    in.HandleEvent(e);
    // The cleared event is reused with another type, since neither of these two needs further
    // fields.
    e.type = SDL_QUIT;
    in.HandleEvent(e);

    EXPECT_TRUE(in.KeyPressed(Key::F1));
    EXPECT_FALSE(in.KeyPressed(Key::Escape));
    // F1 appears once because its repeat is dropped. Backspace appears although its repeat was the
    // sole event sent for it.
    EXPECT_EQ(keys, (std::vector<Key>{Key::F1, Key::Backspace}));
    EXPECT_EQ(in.TextEntered(), "\xD0\x96");
    EXPECT_EQ(resized, glm::ivec2(600, 800));
    EXPECT_EQ(in.DrawableSize(), glm::ivec2(1200, 1600));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(backgrounds, 1);

    in.OnKeyPressed.Remove(h);
    in.BeginFrame();
    in.HandleEvent(KeyDown(SDLK_ESCAPE));
    // The listener was removed, so Escape does not reach the list and the two earlier keys remain.
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_FALSE(in.KeyPressed(Key::F1));
    EXPECT_TRUE(in.TextEntered().empty());
}

namespace {
// Builds an axis, a button or a device event. The device number is stored in the member that
// belongs to the type, and the last two arguments are unused for device events.
SDL_Event Pad(Uint32 type, SDL_JoystickID which, Uint8 what = 0, Sint16 value = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.which = which;
        e.caxis.axis = what;
        e.caxis.value = value;
    } else if (type == SDL_CONTROLLERBUTTONDOWN || type == SDL_CONTROLLERBUTTONUP) {
        e.cbutton.which = which;
        e.cbutton.button = what;
    } else {
        e.cdevice.which = which;
    }
    return e;
}
} // namespace

// Held keys and the gamepad: a key stays held until its release, even when the
// gamepad button standing for it lets go first; the gamepad in use is the
// first to speak, others are ignored until it is unplugged, which lets go of
// its stick and buttons; losing focus lets go of keys never released here.
TEST(Input, HeldKeysAndTheGamepadInUse) {
    Input in;
    std::vector<Key> keys;
    in.OnKeyPressed.Add([&](Key k) { keys.push_back(k); });
    in.HandleEvent(KeyDown(SDLK_UP));
    // The pad's button reports the same key as the keyboard, so the key now has two holders and is
    // announced a second time.
    in.HandleEvent(Pad(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_UP));
    in.HandleEvent(Pad(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_DPAD_UP));
    EXPECT_TRUE(in.KeyHeld(Key::Up)) << "the keyboard still holds it";
    // A release uses the same union member as a press, so changing the type is enough.
    SDL_Event up = KeyDown(SDLK_UP);
    up.type = SDL_KEYUP;
    in.HandleEvent(up);
    EXPECT_FALSE(in.KeyHeld(Key::Up));

    in.HandleEvent(Pad(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_A));
    in.HandleEvent(Pad(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_B));
    in.HandleEvent(Pad(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_BACK));
    in.HandleEvent(Pad(SDL_CONTROLLERBUTTONDOWN, 8, SDL_CONTROLLER_BUTTON_A)); // another pad
    // The two Up entries come from the keyboard and the pad, Enter from A, and the two Back
    // entries from B and BACK. Pad 8 adds nothing while pad 7 is in use.
    EXPECT_EQ(keys, (std::vector<Key>{Key::Up, Key::Up, Key::Enter, Key::Back, Key::Back}));
    EXPECT_TRUE(in.HasGamepad());

    in.HandleEvent(Pad(SDL_CONTROLLERAXISMOTION, 7, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    in.HandleEvent(Pad(SDL_CONTROLLERAXISMOTION, 7, SDL_CONTROLLER_AXIS_LEFTY, -32768)); // pushed away
    in.HandleEvent(Pad(SDL_CONTROLLERAXISMOTION, 8, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    in.HandleEvent(Pad(SDL_CONTROLLERAXISMOTION, 7, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    // SDL's vertical axis grows downwards, so it is flipped. The negative end of the range is one
    // larger than the positive end, yet -32768 must give exactly -1. The right stick has no
    // influence here.
    EXPECT_EQ(in.Stick(), glm::vec2(-1.0f, 1.0f));

    in.HandleEvent(Pad(SDL_CONTROLLERDEVICEREMOVED, 8));
    EXPECT_TRUE(in.HasGamepad()) << "another pad going changes nothing";
    in.HandleEvent(Pad(SDL_CONTROLLERDEVICEREMOVED, 7));
    EXPECT_FALSE(in.HasGamepad());
    EXPECT_EQ(in.Stick(), glm::vec2(0.0f));
    // The A button of pad 7 was never released, so unplugging the pad has to let go of Enter.
    EXPECT_FALSE(in.KeyHeld(Key::Enter));
    in.HandleEvent(Pad(SDL_CONTROLLERAXISMOTION, 8, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    EXPECT_EQ(in.Stick(), glm::vec2(1.0f, 0.0f)) << "the next pad to speak is in use";

    in.HandleEvent(KeyDown(SDLK_d));
    in.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(in.KeyHeld(Key::D));
}
