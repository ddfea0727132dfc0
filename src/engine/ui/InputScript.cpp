/*
 * Reads a script of timed input, one JSON object per line, and plays it back as SDL events so that
 * the game sees it as real input. Load passes the file's text to Parse, which checks each line and
 * sorts the events by time. InputScriptPlayer::Tick, meant to run once per frame with a game time
 * that does not go back, sends the events that have come due. Between Ticks it keeps the next
 * event's index, the keys still down and the release a tap still owes. Bad lines, and widgets or
 * options not found during play, throw DataError with the line number.
 */
#include "engine/ui/InputScript.h"

#include "engine/app/DataError.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDump.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Engine {

namespace {
// Names are matched exactly, upper and lower case included, and SDLK_UNKNOWN means no match. Parse
// refuses such names, so the lookups in Tick find their key. A name added here also belongs in the
// error text in Parse.
SDL_Keycode KeyCode(const std::string& name) {
    static const std::pair<const char*, SDL_Keycode> codes[] = {{"F1", SDLK_F1},
                                                                {"Escape", SDLK_ESCAPE},
                                                                {"Back", SDLK_AC_BACK},
                                                                {"Backspace", SDLK_BACKSPACE},
                                                                {"Delete", SDLK_DELETE},
                                                                {"Enter", SDLK_RETURN},
                                                                {"Left", SDLK_LEFT},
                                                                {"Right", SDLK_RIGHT},
                                                                {"Home", SDLK_HOME},
                                                                {"End", SDLK_END},
                                                                {"Up", SDLK_UP},
                                                                {"Down", SDLK_DOWN},
                                                                {"Space", SDLK_SPACE},
                                                                {"W", SDLK_w},
                                                                {"A", SDLK_a},
                                                                {"S", SDLK_s},
                                                                {"D", SDLK_d}};
    for (const auto& [n, code] : codes)
        if (name == n) return code;
    return SDLK_UNKNOWN;
}

// A coordinate a float holds (beyond its range it would read as infinity).
bool IsCoordinate(const nlohmann::json& v) {
    // The comparison is made in double, before the value is narrowed: 1e38 passes and 1e39 is
    // refused.
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

glm::vec2 Point(const nlohmann::json& v, const std::string& file, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !IsCoordinate(v[0]) || !IsCoordinate(v[1]))
        throw DataError(file, where, v.dump(), "expected a point [x, y] in canvas units");
    return {v[0].get<float>(), v[1].get<float>()};
}
} // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    // Read as raw bytes, so Windows line ends arrive intact and Parse strips them itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string(), "", "", "cannot open the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// The first bad line throws, so a caller gets either the whole script or none of it.
InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    script._file = fileName;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank lines are counted too, so the numbers in messages match the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string where = "line " + std::to_string(number);
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(line);
        } catch (const nlohmann::json::exception&) {
            throw DataError(fileName, where, line.substr(0, 80), "not a JSON object");
        }
        if (!doc.is_object()) throw DataError(fileName, where, line.substr(0, 80), "not a JSON object");
        ScriptedInput e;
        // Kept for the errors that can only show up during play, such as a tap on a widget that is
        // not visible.
        e.Line = number;
        // The order of these tests matters: doc["t"] on a missing key would add it as null, and
        // get<double>() on a value that is not a number would throw a JSON error instead of a
        // DataError.
        if (!doc.contains("t") || !doc["t"].is_number() || !std::isfinite(doc["t"].get<double>()) ||
            doc["t"].get<double>() < 0.0)
            throw DataError(fileName, where + ".t", doc.contains("t") ? doc["t"].dump() : "",
                            "expected a time in game seconds, 0 or more");
        e.Time = doc["t"].get<double>();
        // Counts the keys that do something, so neither "t" nor "hold" adds to it.
        int actions = 0;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            if (key == "t") continue;
            if (key == "hold") {
                // How long a key is held, game seconds; read with the key below.
                if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0)
                    throw DataError(fileName, where + ".hold", it->dump(),
                                    "expected the seconds a key is held, 0 or more");
                continue;
            }
            ++actions;
            if (key == "tap") {
                if (!it->is_string() || it->get<std::string>().empty())
                    throw DataError(fileName, where + ".tap", it->dump(), "expected a widget path");
                e.What = ScriptedInput::Kind::Tap;
                e.Widget = it->get<std::string>();
            } else if (key == "down" || key == "move" || key == "up") {
                e.What = key == "down"   ? ScriptedInput::Kind::Down
                         : key == "move" ? ScriptedInput::Kind::Move
                                         : ScriptedInput::Kind::Up;
                e.Point = Point(*it, fileName, where + "." + key);
            } else if (key == "key") {
                if (!it->is_string() || KeyCode(it->get<std::string>()) == SDLK_UNKNOWN)
                    throw DataError(
                        fileName, where + ".key", it->dump(),
                        "expected one of F1, Escape, Back, Backspace, Delete, Enter, Left, Right, "
                        "Home, End, Up, Down, Space, W, A, S, D");
                e.What = ScriptedInput::Kind::Key;
                e.KeyName = it->get<std::string>();
                // JSON objects here keep their keys sorted, so "hold" has already been checked by
                // the time "key" is reached and reads it. Without it e.Hold keeps its default.
                if (doc.contains("hold")) e.Hold = doc["hold"].get<double>();
            } else if (key == "stick") {
                const glm::vec2 v = Point(*it, fileName, where + ".stick");
                // Point only makes sure a float can hold the values, so the stick's own range is
                // checked on top.
                if (std::fabs(v.x) > 1.0f || std::fabs(v.y) > 1.0f)
                    throw DataError(fileName, where + ".stick", it->dump(),
                                    "expected a stick position [x, y], each -1..1");
                e.What = ScriptedInput::Kind::Stick;
                e.Point = v;
            } else if (key == "option") {
                if (!it->is_string() || it->get<std::string>().empty())
                    throw DataError(fileName, where + ".option", it->dump(),
                                    "expected a debug option's label");
                e.What = ScriptedInput::Kind::Option;
                e.Label = it->get<std::string>();
            } else {
                throw DataError(fileName, where + "." + key, "", "unknown key");
            }
        }
        // Unknown keys have already thrown, so this catches a line with no action or with several,
        // such as a tap and a key together, where the last one read would win.
        if (actions != 1)
            throw DataError(fileName, where, line.substr(0, 80),
                            "expected exactly one of tap, down, move, up, key, stick, option");
        // Checked after the loop, once e.What is settled: a tap with a hold of 2 is refused here.
        if (doc.contains("hold") && e.What != ScriptedInput::Kind::Key)
            throw DataError(fileName, where + ".hold", doc["hold"].dump(), "only a key is held");
        script._events.push_back(std::move(e));
    }
    // The sort is stable, so lines with the same time play in the order they were written. A down
    // followed by an up at 2.0 stays that way round.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.Time < b.Time; });
    return script;
}

InputScriptPlayer::InputScriptPlayer(Scene& scene, Input& input, InputScript script)
    : _scene(scene), _input(input), _script(std::move(script)) {}

// Without a canvas the point is taken as screen pixels already. On a screen 720 high, a y of 100
// from the bottom becomes 620 from the top.
glm::vec2 InputScriptPlayer::CanvasToMouse(glm::vec2 canvasPoint, const Canvas* canvas) const {
    const glm::vec2 screen = canvas ? canvas->CanvasToScreen(canvasPoint) : canvasPoint;
    // SDL counts mouse rows from the top; the game from the bottom.
    return {screen.x, static_cast<float>(_input.ScreenSize().y) - screen.y};
}

// SDL_Event is a union, so only the member that belongs to the type is filled in: motion for
// moves, button for presses and releases. Coordinates are rounded to whole pixels, 10.6 to 11.
void InputScriptPlayer::Mouse(int type, glm::vec2 mouse) {
    SDL_Event e{};
    e.type = static_cast<Uint32>(type);
    const int x = static_cast<int>(std::lround(mouse.x));
    const int y = static_cast<int>(std::lround(mouse.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = 0;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    _input.HandleEvent(e);
}

// Expects SDL_KEYDOWN or SDL_KEYUP; any type other than SDL_KEYDOWN is marked as released.
void InputScriptPlayer::SendKey(int type, int code) {
    SDL_Event k{};
    k.type = static_cast<Uint32>(type);
    k.key.keysym.sym = code;
    k.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    _input.HandleEvent(k);
}

void InputScriptPlayer::SendStick(glm::vec2 v) {
    // One made-up gamepad; SDL's stick y runs downwards.
    const auto axis = [this](Uint8 which, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 0;
        e.caxis.axis = which;
        // Half way, 0.5, becomes 16384, and the ends become 32767 and -32767, which both fit a
        // Sint16.
        e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        _input.HandleEvent(e);
    };
    // SDL reports each axis in an event of its own, so one position takes two. Nothing here
    // centres the stick again later; a script does that with a stick event at [0, 0].
    axis(SDL_CONTROLLER_AXIS_LEFTX, v.x);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -v.y);
}

// The order is fixed: keys due for release, then the release of a tap, then new events. Because
// releases come before presses, a key pressed in one Tick stays down at least until the next.
void InputScriptPlayer::Tick(double gameTime) {
    ++_tick;
    // Keys let go of: a plain press lasts one frame, a held one its seconds.
    for (std::size_t i = 0; i < _keysDown.size();) {
        // Until counts from the scripted time, not from the frame that sent the press: a key at
        // 2.0 held for 0.5 is let go in the first Tick at 2.5 or later.
        if (_keysDown[i].Tick < _tick && _keysDown[i].Until <= gameTime + 1e-9) {
            SendKey(SDL_KEYUP, _keysDown[i].Code);
            // i stays where it is, since the next entry moves into this place.
            _keysDown.erase(_keysDown.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The second half of a tap, sent to the point stored at the press even if the widget has moved
    // since. Events that are due wait for the next Tick.
    if (_releasePending) {
        _releasePending = false;
        Mouse(SDL_MOUSEBUTTONUP, _releaseAt);
        return; // one press or release a frame, as a person would
    }
    // The canvas that point events are measured in: the topmost active one.
    const Canvas* topCanvas = nullptr;
    // The small allowance covers rounding in a summed clock: ten steps of 0.1 add up to just under
    // 1.0 and must still reach an event at 1.0. After a long frame several events can be due at
    // once.
    while (_next < _script.Events().size() && _script.Events()[_next].Time <= gameTime + 1e-9) {
        // _next moves on before the event is handled, so leaving early from a tap does not play it
        // again.
        const ScriptedInput& e = _script.Events()[_next++];
        // Looked up at most once per Tick, and only when an event is due. With no active canvas it
        // stays null and CanvasToMouse takes the points as screen pixels.
        if (!topCanvas) {
            std::vector<Canvas*> canvases = ActiveCanvases(_scene);
            if (!canvases.empty()) topCanvas = canvases.back();
        }
        switch (e.What) {
        case ScriptedInput::Kind::Tap: {
            // The widget is looked for when the tap is due, so its place comes from the layout at
            // that moment.
            std::optional<DumpedWidget> w = FindVisibleWidget(_scene, e.Widget);
            if (!w)
                throw DataError(_script.FileName(), "line " + std::to_string(e.Line) + ".tap", e.Widget,
                                "no visible widget at this path");
            const glm::vec2 centre = w->Rect.Min + w->Rect.Size * 0.5f;
            // A widget at (100, 200) sized 80 by 40 is pressed at (140, 220), converted by the
            // canvas that owns it, which need not be the topmost one.
            _releaseAt = CanvasToMouse(centre, w->Owner);
            // The pointer is moved there first, so the press arrives with the pointer already over
            // the widget.
            Mouse(SDL_MOUSEMOTION, _releaseAt);
            Mouse(SDL_MOUSEBUTTONDOWN, _releaseAt);
            _releasePending = true;
            // Ends this Tick, and the next one ends after the release, so an event due at the same
            // time as a tap plays two Ticks after it.
            return;
        }
        // Down, move and up go on to the next due event instead of ending the Tick, so a whole
        // drag whose times have passed is sent in one frame.
        case ScriptedInput::Kind::Down:
            Mouse(SDL_MOUSEBUTTONDOWN, CanvasToMouse(e.Point, topCanvas));
            break;
        case ScriptedInput::Kind::Move:
            Mouse(SDL_MOUSEMOTION, CanvasToMouse(e.Point, topCanvas));
            break;
        case ScriptedInput::Kind::Up:
            Mouse(SDL_MOUSEBUTTONUP, CanvasToMouse(e.Point, topCanvas));
            break;
        case ScriptedInput::Kind::Key:
            SendKey(SDL_KEYDOWN, KeyCode(e.KeyName));
            // Each pressed key has its own entry with its own end time, so W and D can be held
            // together and let go separately.
            _keysDown.push_back({KeyCode(e.KeyName), _tick, e.Time + e.Hold});
            break;
        case ScriptedInput::Kind::Stick:
            SendStick(e.Point);
            break;
        case ScriptedInput::Kind::Option:
            // Options do not pass through the input: the callback runs at once inside this Tick,
            // and its false answer means the label is unknown.
            if (!_options)
                throw DataError(_script.FileName(), "line " + std::to_string(e.Line) + ".option", e.Label,
                                "this run has no debug options (windowed runs only)");
            if (!_options(e.Label))
                throw DataError(_script.FileName(), "line " + std::to_string(e.Line) + ".option", e.Label,
                                "no debug option with this label");
            break;
        }
    }
}

} // namespace Engine
