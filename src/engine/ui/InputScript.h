#pragma once
// Timed input for runs without a person at the screen: JSON lines such as
//   {"t": 2.0, "tap": "MainMenu/Play"}      a press and release on a visible widget
//   {"t": 3.0, "down": [540, 500]}          pointer down at a canvas point
//   {"t": 3.4, "move": [700, 500]}          pointer move
//   {"t": 3.8, "up": [700, 500]}            pointer up
//   {"t": 5.0, "key": "Escape"}             a key press (released the next frame)
//   {"t": 5.0, "key": "Left", "hold": 1.5}  a key held for 1.5 s
//   {"t": 7.0, "stick": [1, 0]}             a gamepad's left stick moved to [x, y] (y up)
//   {"t": 6.0, "option": "Spawn saw"}       the debug option of that label
// Times are game seconds, points canvas units (origin at the bottom left).
// Events enter Input::HandleEvent, the path of the platform's own events.
#include "engine/ui/UIMesh.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Input;
class Scene;

struct ScriptedInput {
    enum class Kind { Tap, Down, Move, Up, Key, Stick, Option };
    double Time = 0.0;
    Kind What = Kind::Tap;
    std::string Widget;    // Tap
    glm::vec2 Point{0.0f}; // Down, Move, Up; Stick: the stick's position
    std::string KeyName;   // Key
    double Hold = 0.0;     // Key: seconds held (0: one frame)
    std::string Label;     // Option
    int Line = 0;
};

class InputScript {
public:
    // Reads and checks the file; throws DataError naming the file, the line and the value.
    static InputScript Load(const std::filesystem::path& file);
    static InputScript Parse(const std::string& text, const std::string& fileName);

    const std::vector<ScriptedInput>& Events() const { return _events; }
    const std::string& FileName() const { return _file; }

private:
    std::string _file;
    std::vector<ScriptedInput> _events; // in time order (ties in file order)
};

// Plays a script into an Input: Tick(gameTime) once a frame, after the
// platform's events were taken. A tap presses on the widget's centre in one
// frame and releases in the next.
class InputScriptPlayer {
public:
    InputScriptPlayer(Scene& scene, Input& input, InputScript script);

    // Runs the debug option of a label; false when there is none of that label.
    using OptionHandler = std::function<bool(const std::string& label)>;
    void SetOptionHandler(OptionHandler handler) { _options = std::move(handler); }

    // Throws DataError when a tap names no visible widget, or an option no
    // option of the handler (or the run has no handler).
    void Tick(double gameTime);
    bool Finished() const {
        return _next >= _script.Events().size() && !_releasePending && _keysDown.empty();
    }

private:
    glm::vec2 CanvasToMouse(glm::vec2 canvasPoint, const class Canvas* canvas) const;
    void Mouse(int type, glm::vec2 mouse);
    void SendKey(int type, int code);
    void SendStick(glm::vec2 v);

    // A key pressed by the script, released once a later tick reaches Until.
    struct HeldKey {
        int Code = 0;
        std::uint64_t Tick = 0;
        double Until = 0.0;
    };

    Scene& _scene;
    Input& _input;
    InputScript _script;
    OptionHandler _options;
    std::size_t _next = 0;
    bool _releasePending = false;
    std::uint64_t _tick = 0;
    std::vector<HeldKey> _keysDown;
    glm::vec2 _releaseAt{0.0f};
};

} // namespace Engine
