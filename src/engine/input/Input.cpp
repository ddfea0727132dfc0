/*
 * Turns SDL events into state that callers read and callbacks that run as events arrive. Update
 * first wipes the per-frame part (pointer changes, pressed keys, text), then drains SDL's queue
 * through HandleEvent, which routes each event to the pointer, the key tables or the gamepad
 * methods. Keyboard and gamepad write to the same key tables, while held keys, stick, focus and
 * sizes last across frames. Events fed in by hand must come after BeginFrame, or their per-frame
 * traces are lost. Callbacks run inside HandleEvent, so a listener sees the state as of that
 * event, not the end of the frame.
 */
#include "engine/input/Input.h"

#include <SDL.h>

namespace Engine {

namespace {
// Not owned. A second instance created while the first lives is not promoted when the first is
// destroyed; the pointer then stays null until another Input is constructed.
Input* g_current = nullptr;

// Writes out only when it returns true; callers pass an uninitialised Key, so they must test the
// result before using it.
bool MapKey(SDL_Keycode code, Key& out) {
    switch (code) {
    case SDLK_F1:
        out = Key::F1;
        return true;
    case SDLK_ESCAPE:
        out = Key::Escape;
        return true;
    case SDLK_AC_BACK:
        out = Key::Back;
        return true;
    case SDLK_BACKSPACE:
        out = Key::Backspace;
        return true;
    case SDLK_DELETE:
        out = Key::Delete;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out = Key::Enter;
        return true;
    case SDLK_LEFT:
        out = Key::Left;
        return true;
    case SDLK_RIGHT:
        out = Key::Right;
        return true;
    case SDLK_HOME:
        out = Key::Home;
        return true;
    case SDLK_END:
        out = Key::End;
        return true;
    case SDLK_UP:
        out = Key::Up;
        return true;
    case SDLK_DOWN:
        out = Key::Down;
        return true;
    case SDLK_SPACE:
        out = Key::Space;
        return true;
    case SDLK_w:
        out = Key::W;
        return true;
    case SDLK_a:
        out = Key::A;
        return true;
    case SDLK_s:
        out = Key::S;
        return true;
    case SDLK_d:
        out = Key::D;
        return true;
    default:
        return false;
    }
}

// Keys for which the system's auto-repeat counts as new presses, so holding Backspace goes on
// deleting while holding Enter confirms once.
bool Repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}

// Separate bits, so they can be set and cleared independently: Left held on both sides is 3, and
// letting go of the keyboard leaves 2, which still reads as held.
constexpr std::uint8_t KeyboardHolds = 1;
constexpr std::uint8_t GamepadHolds = 2;

// The gamepad buttons that stand for keys.
bool MapButton(std::uint8_t button, Key& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = Key::Enter;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        out = Key::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = Key::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = Key::Down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = Key::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = Key::Right;
        return true;
    default:
        return false;
    }
}

// The 16-bit range is lopsided, hence two divisors: with 32767 for both, -32768 would come out
// slightly below -1.
float AxisValue(std::int16_t v) {
    // -32768..32767 to -1..1, the extremes exactly.
    return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f;
}
} // namespace

Input::Input() {
    if (!g_current) g_current = this;
}

Input::~Input() {
    // The controller must be closed while SDL's controller system still runs, so this comes before
    // the quit.
    ReleaseGamepad();
    if (_gamepadSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (g_current == this) g_current = nullptr;
}

Input* Input::Current() {
    return g_current;
}

// _held and _stick are left alone: a key held over many frames sends no fresh press to rebuild
// them from.
void Input::BeginFrame() {
    _pointer.BeginFrame();
    _pressed.fill(0);
    _text.clear();
}

void Input::PollPlatform() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Listeners get the event even if the capture test below then swallows it. Events given
        // straight to HandleEvent skip both this callback and that test.
        OnPlatformEvent.Invoke(e);
        const bool press = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
        // The function is tested before it is called because calling an empty std::function
        // throws.
        if (press && PressCapturedElsewhere && PressCapturedElsewhere()) continue;
        HandleEvent(e);
    }
}

void Input::Update() {
    BeginFrame();
    PollPlatform();
}

void Input::SetScreenSize(glm::ivec2 window, glm::ivec2 drawable) {
    // Sides are kept at 1 or more because the resize handling divides by _screen. A drawable side
    // of 0 or less takes the window's, which means one pixel per unit.
    _screen = {window.x > 0 ? window.x : 1, window.y > 0 ? window.y : 1};
    _drawable = {drawable.x > 0 ? drawable.x : _screen.x, drawable.y > 0 ? drawable.y : _screen.y};
}

// SDL reports from the top left (touches as 0..1 of the window); the game
// works from the bottom left.
glm::vec2 Input::TouchToScreen(float x, float y) const {
    // In a 540 by 960 window a touch at (0.5, 0.25) becomes (270, 720).
    return {x * static_cast<float>(_screen.x), (1.0f - y) * static_cast<float>(_screen.y)};
}

glm::vec2 Input::MouseToScreen(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(_screen.y - y)};
}

void Input::SetFocus(bool focused) {
    // Listeners hear changes only; as _focused starts true, a first focus-gained event is silent.
    if (focused == _focused) return;
    _focused = focused;
    // A press that loses its window never sees its release: end it here so
    // nothing (a joystick drag) stays held.
    if (!focused && _pointer.IsDown()) {
        // Pointer ignores a release from a source other than the one that pressed, so its own
        // source is handed back. Forgetting the finger lets the next touch become the primary one.
        _pointer.Release(_pointer.Source(), _pointer.Position(), true);
        _primaryFinger = -1;
    }
    // Keys let go of while away never report their release either. The stick
    // keeps its value: it reports where it is whenever it moves.
    if (!focused) _held.fill(0);
    // Called last, so listeners already find the pointer and the keys let go.
    OnFocusChanged.Invoke(focused);
}

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        OnQuit.Invoke();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        OnWillEnterBackground.Invoke();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        OnDidEnterForeground.Invoke();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocus(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The drawable keeps its ratio to the window (high-density screens).
            const glm::vec2 ratio = glm::vec2(_drawable) / glm::vec2(_screen);
            // The ratio has to be taken before SetScreenSize overwrites both sizes. A 540x960
            // window with a 1080x1920 drawable has ratio 2, so resizing to 600x800 gives
            // 1200x1600; the 0.5 rounds, as the integer conversion truncates.
            const glm::ivec2 window{e.window.data1, e.window.data2};
            SetScreenSize(window, glm::ivec2(glm::vec2(window) * ratio + 0.5f));
            OnScreenResized.Invoke(_screen);
            break;
        }
        default:
            break;
        }
        break;
    // A touch also arrives as mouse events marked SDL_TOUCH_MOUSEID; they are
    // dropped so one touch counts once.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            _pointer.Press(PointerSource::Mouse, MouseToScreen(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            _pointer.Release(PointerSource::Mouse, MouseToScreen(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            _pointer.MoveTo(PointerSource::Mouse, MouseToScreen(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        // The id is recorded only when the pointer is free. Press ignores a second press, so
        // otherwise the id would name a finger that never pressed, for instance while the mouse
        // button is held.
        if (_primaryFinger < 0 && !_pointer.IsDown()) {
            _primaryFinger = static_cast<std::int64_t>(e.tfinger.fingerId);
            _pointer.Press(PointerSource::Touch, TouchToScreen(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        if (static_cast<std::int64_t>(e.tfinger.fingerId) == _primaryFinger)
            _pointer.MoveTo(PointerSource::Touch, TouchToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (static_cast<std::int64_t>(e.tfinger.fingerId) == _primaryFinger) {
            _pointer.Release(PointerSource::Touch, TouchToScreen(e.tfinger.x, e.tfinger.y));
            _primaryFinger = -1;
        }
        break;
    case SDL_KEYDOWN: {
        Key k;
        if (MapKey(e.key.keysym.sym, k)) {
            _held[static_cast<std::size_t>(k)] |= KeyboardHolds;
            // An auto-repeat sets the held bit again without effect, but counts as a press just
            // for the keys Repeats names.
            if (e.key.repeat == 0 || Repeats(k)) PressKey(k);
        }
        break;
    }
    case SDL_KEYUP: {
        Key k;
        if (MapKey(e.key.keysym.sym, k)) _held[static_cast<std::size_t>(k)] &= ~KeyboardHolds;
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // SDL puts a device index in which for added events, but a joystick instance id for the
        // other gamepad events.
        GamepadAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        GamepadRemoved(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        GamepadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        GamepadAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
        break;
    case SDL_TEXTINPUT:
        // Appended, since several text events can arrive in one frame.
        _text += e.text.text;
        break;
    default:
        break;
    }
}

void Input::PressKey(Key k) {
    // Set before the callback so that a listener calling KeyPressed sees the key. Two presses in
    // one frame leave the flag at 1 but call the listeners twice.
    _pressed[static_cast<std::size_t>(k)] = 1;
    OnKeyPressed.Invoke(k);
}

// ---- gamepads: one in use at a time, the first attached; hot-plugged ones
// take over when the one in use goes.

bool Input::EnableGamepads(std::string& error) {
    // SDL counts subsystem starts and the destructor quits once, so a second call must not start
    // it again.
    if (_gamepadSystem) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Gamepads attached already announce themselves with added events.
    _gamepadSystem = true;
    return true;
}

void Input::GamepadAdded(int deviceIndex) {
    // A gamepad turned away here is not remembered; GamepadRemoved finds it by scanning the
    // devices again.
    if (_gamepadId >= 0) return;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    _gamepad = pad;
    // The instance id is kept because device indices shift as devices come and go.
    _gamepadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void Input::GamepadRemoved(std::int32_t instanceId) {
    if (instanceId != _gamepadId) return;
    ReleaseGamepad();
    // Another one still attached takes over.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    // A gamepad that fails to open leaves _gamepadId at -1, so the scan moves on to the next
    // index; the first success ends it.
    for (int i = 0; i < SDL_NumJoysticks() && _gamepadId < 0; ++i)
        if (SDL_IsGameController(i)) GamepadAdded(i);
}

void Input::ReleaseGamepad() {
    // _gamepad is null when the id was adopted from events without opening a device.
    if (_gamepad) SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
    _gamepad = nullptr;
    _gamepadId = -1;
    _stick = glm::vec2(0.0f);
    // An unplugged gamepad sends no button releases, so its bits are dropped here; keys held on
    // the keyboard stay held.
    for (std::uint8_t& h : _held)
        h &= ~GamepadHolds;
}

void Input::GamepadButton(std::int32_t instanceId, std::uint8_t button, bool down) {
    // Without an opened gamepad (events made up by tests, or a platform that
    // delivers without being asked) the first one to speak is the one in use.
    if (_gamepadId < 0 && !_gamepad) _gamepadId = instanceId;
    if (instanceId != _gamepadId) return;
    Key k;
    // By now even an unmapped button has made its gamepad the one in use.
    if (!MapButton(button, k)) return;
    const std::size_t i = static_cast<std::size_t>(k);
    if (!down) {
        _held[i] &= ~GamepadHolds;
        return;
    }
    _held[i] |= GamepadHolds;
    PressKey(k);
}

void Input::GamepadAxis(std::int32_t instanceId, std::uint8_t axis, std::int16_t value) {
    if (_gamepadId < 0 && !_gamepad) _gamepadId = instanceId;
    if (instanceId != _gamepadId) return;
    // SDL counts the stick's y downwards; the game's screen y is up.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) _stick.x = AxisValue(value);
    // Fully down arrives as 32767 and is stored as -1. Other axes change nothing.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) _stick.y = -AxisValue(value);
}

void Input::StartTextInput() {
    // Set even without SDL video, so TextInputActive gives the same answer in a run without a
    // window.
    _textInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    _textInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

} // namespace Engine
