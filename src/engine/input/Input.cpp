/*
 * Turns SDL events into per-frame input state and callbacks. Update first clears what belongs to
 * the last frame, then drains the SDL queue; each event goes to the OnPlatformEvent listeners and
 * then to HandleEvent, unless it is a press captured elsewhere. Mouse and touch feed one shared
 * pointer, with _primaryFinger naming the finger that drives it, or -1 for none. Positions are
 * flipped to a bottom-left origin using the window size kept by SetScreenSize.
 */
#include "engine/input/Input.h"

#include <SDL.h>

namespace Engine {

namespace {
Input* g_current = nullptr;

// On false, out is left unassigned, so callers must test the result before reading it.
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
    default:
        return false;
    }
}

// Keys for which a held key's repeat events count as further presses; for the others just the
// initial press is reported.
bool Repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}
} // namespace

Input::Input() {
    // The first instance becomes current and later ones do not replace it. The destructor clears
    // the pointer just for that instance.
    if (!g_current) g_current = this;
}

Input::~Input() {
    if (g_current == this) g_current = nullptr;
}

Input* Input::Current() {
    return g_current;
}

// Must run before polling: clearing afterwards would wipe the presses and text that have just
// arrived.
void Input::BeginFrame() {
    _pointer.BeginFrame();
    _pressed.fill(0);
    _text.clear();
}

void Input::PollPlatform() {
    // Without the SDL event subsystem there is nothing to poll, but Update has still cleared the
    // frame state.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Listeners see the event before PressCapturedElsewhere is asked, so the answer can
        // already reflect this press. Captured presses are dropped, while releases and moves still
        // reach HandleEvent.
        OnPlatformEvent.Invoke(e);
        const bool press = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
        if (press && PressCapturedElsewhere && PressCapturedElsewhere()) continue;
        HandleEvent(e);
    }
}

void Input::Update() {
    BeginFrame();
    PollPlatform();
}

// Sizes of zero or less become 1 for the window, and the window's own size for the drawable. This
// keeps the ratio taken on a resize from dividing by zero, and _screen has to be set first because
// the drawable falls back to it.
void Input::SetScreenSize(glm::ivec2 window, glm::ivec2 drawable) {
    _screen = {window.x > 0 ? window.x : 1, window.y > 0 ? window.y : 1};
    _drawable = {drawable.x > 0 ? drawable.x : _screen.x, drawable.y > 0 ? drawable.y : _screen.y};
}

// SDL reports from the top left (touches as 0..1 of the window); the game
// works from the bottom left.
glm::vec2 Input::TouchToScreen(float x, float y) const {
    // With a window 800 high, a touch at y 0.25 lands at 0.75 * 800 = 600 from the bottom.
    return {x * static_cast<float>(_screen.x), (1.0f - y) * static_cast<float>(_screen.y)};
}

glm::vec2 Input::MouseToScreen(int x, int y) const {
    // Mouse events are already in window units, so y is just flipped: 200 from the top of an
    // 800-high window becomes 600.
    return {static_cast<float>(x), static_cast<float>(_screen.y - y)};
}

void Input::SetFocus(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    // A press that loses its window never sees its release: end it here so
    // nothing (a joystick drag) stays held.
    if (!focused && _pointer.IsDown()) {
        _pointer.Release(_pointer.Source(), _pointer.Position(), true);
        // Forgetting the finger makes its later motion and release events fall through, and lets a
        // new touch take over the pointer.
        _primaryFinger = -1;
    }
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
            // The ratio is taken before SetScreenSize overwrites both sizes. For a window of
            // 800x600 with a drawable of 1600x1200 it is 2, so a resize to 1000x700 gives
            // 2000x1400. Adding 0.5 rounds to nearest, as the conversion to integers truncates.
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
        // A finger becomes primary just when no other finger is and the mouse does not hold the
        // pointer; further fingers are ignored until the pointer is free.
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
        // The press is stored before the callback runs, so a listener that looks at this frame's
        // keys already finds it.
        if (MapKey(e.key.keysym.sym, k) && (e.key.repeat == 0 || Repeats(k))) {
            _pressed[static_cast<std::size_t>(k)] = 1;
            OnKeyPressed.Invoke(k);
        }
        break;
    }
    case SDL_TEXTINPUT:
        // Appended because several text events can arrive in one frame; SDL delivers the text as
        // UTF-8, so one character may take several bytes.
        _text += e.text.text;
        break;
    default:
        break;
    }
}

void Input::StartTextInput() {
    // The flag is set even when SDL video is not running, so the requested state is kept without a
    // window.
    _textInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    _textInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

} // namespace Engine
