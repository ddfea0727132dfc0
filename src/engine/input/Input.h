#pragma once
// Platform input: turns SDL events into the primary pointer, key presses, text
// entry, screen size and application events (quit, focus, background). The
// same HandleEvent path serves the live event queue and events made up by
// tests, so everything here runs without a window.
#include "engine/app/CallbackList.h"
#include "engine/input/Key.h"
#include "engine/input/Pointer.h"

#include <functional>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string>

union SDL_Event;

namespace Engine {

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input of the running application: set by the first live instance,
    // cleared when it is destroyed.
    static Input* Current();

    // Starts a frame: clears this frame's pointer changes, key presses and text.
    void BeginFrame();
    // Takes every pending event from SDL's queue (no-op when SDL's event system is not running).
    void PollPlatform();
    // BeginFrame, then PollPlatform: what the Input phase of the app loop runs.
    void Update();
    // Handles one event; the single entry for live and injected events.
    void HandleEvent(const SDL_Event& event);

    const Pointer& GetPointer() const { return _pointer; }
    // Size of the window in pointer coordinates, and of its back buffer in pixels.
    glm::ivec2 ScreenSize() const { return _screen; }
    glm::ivec2 DrawableSize() const { return _drawable; }
    // The platform reports the window's sizes at start and after each change.
    void SetScreenSize(glm::ivec2 window, glm::ivec2 drawable);
    void SetScreenSize(glm::ivec2 window) { SetScreenSize(window, window); }

    // The key was pressed (or auto-repeated, for editing keys) during this frame.
    bool KeyPressed(Key key) const { return _pressed[static_cast<std::size_t>(key)] != 0; }
    // The key (or the gamepad button that stands for it) is held down now.
    bool KeyHeld(Key key) const { return _held[static_cast<std::size_t>(key)] != 0; }
    // The left stick of the gamepad in use, each axis -1..1, x right and y up;
    // zero without a gamepad. Raw: dead zones are the reader's choice.
    glm::vec2 Stick() const { return _stick; }
    // A gamepad is in use (attached and opened, or feeding events).
    bool HasGamepad() const { return _gamepadId >= 0; }
    // Starts SDL's game-controller system so attached and hot-plugged gamepads
    // are opened as their events arrive; false (and SDL's reason in error)
    // when the platform has none. Stopped again with this input.
    bool EnableGamepads(std::string& error);
    // UTF-8 text typed during this frame (for the focused input field).
    const std::string& TextEntered() const { return _text; }
    // Asks the platform for text entry (on-screen keyboard on phones) or ends it.
    void StartTextInput();
    void StopTextInput();
    bool TextInputActive() const { return _textInput; }
    bool HasFocus() const { return _focused; }

    // Application events; the app wires them to the loop, saving and pausing.
    CallbackList<> OnQuit;
    CallbackList<bool> OnFocusChanged;    // true when focus is gained
    CallbackList<> OnWillEnterBackground; // save now: the system may end the app
    CallbackList<> OnDidEnterForeground;
    CallbackList<glm::ivec2> OnScreenResized; // new window size
    CallbackList<Key> OnKeyPressed;
    // Every event taken from the platform queue, before it is handled here
    // (the debug panel feeds its own input from it).
    CallbackList<const SDL_Event&> OnPlatformEvent;
    // When set and true, presses (mouse button or finger down) are taken by an
    // overlay such as the debug panel and do not reach the game's pointer.
    // Releases always pass, so a held press still ends.
    std::function<bool()> PressCapturedElsewhere;

private:
    void SetFocus(bool focused);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void GamepadAdded(int deviceIndex);
    void GamepadRemoved(std::int32_t instanceId);
    void GamepadButton(std::int32_t instanceId, std::uint8_t button, bool down);
    void GamepadAxis(std::int32_t instanceId, std::uint8_t axis, std::int16_t value);
    void ReleaseGamepad();
    glm::vec2 TouchToScreen(float x, float y) const;
    glm::vec2 MouseToScreen(int x, int y) const;

    Pointer _pointer;
    std::int64_t _primaryFinger = -1;
    glm::ivec2 _screen{540, 960};
    glm::ivec2 _drawable{540, 960};
    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> _pressed{};
    // Holders of each key: bit 0 the keyboard, bit 1 the gamepad, so letting
    // go of one does not release a key the other still holds.
    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> _held{};
    glm::vec2 _stick{0.0f};
    std::int32_t _gamepadId = -1; // joystick instance id of the gamepad in use
    void* _gamepad = nullptr;     // its SDL_GameController, when this input opened it
    bool _gamepadSystem = false;  // this input started SDL's game-controller system
    std::string _text;
    bool _textInput = false;
    bool _focused = true;
};

} // namespace Engine
