#pragma once
// The debug options panel of windowed builds (F1 shows and hides it): a list
// of entries that call game operations, and read-outs such as frame stats.
// Drawn with Dear ImGui on top of the finished frame; it feeds ImGui from the
// platform events the input layer passes on.
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace Engine {
class Input;
}

namespace App {

class DebugOptionsPanel {
public:
    // Needs the window's GL context to be current. gles: the context is OpenGL ES 3.0.
    DebugOptionsPanel(SDL_Window* window, void* glContext, bool gles, Engine::Input& input);
    ~DebugOptionsPanel();
    DebugOptionsPanel(const DebugOptionsPanel&) = delete;
    DebugOptionsPanel& operator=(const DebugOptionsPanel&) = delete;

    // A button calling action when pressed.
    void AddButton(std::string label, std::function<void()> action);
    // A line of text refreshed every time the panel is drawn.
    void AddReadout(std::string label, std::function<std::string()> value);

    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }
    // True while the pointer is over the panel (the game may ignore presses then).
    bool WantsPointer() const;

    // Draws the panel (when visible) over the current back buffer.
    void Draw();
    // What a press of the entry at index does, without drawing (tests, scripts).
    void Press(std::size_t index);
    // Presses the first button of that label; false when there is none (input scripts' options).
    bool PressLabel(const std::string& label);
    std::size_t ButtonCount() const { return _buttons.size(); }
    const std::string& ButtonLabel(std::size_t index) const { return _buttons.at(index).Label; }

private:
    struct Button {
        std::string Label;
        std::function<void()> Action;
    };
    struct Readout {
        std::string Label;
        std::function<std::string()> Value;
    };

    Engine::Input& _input;
    std::vector<Button> _buttons;
    std::vector<Readout> _readouts;
    bool _visible = false;
    unsigned long long _eventListener = 0;
    unsigned long long _keyListener = 0;
};

} // namespace App
