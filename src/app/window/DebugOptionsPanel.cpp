/*
 * Puts a Dear ImGui window of buttons and read-outs over the game's frame. The constructor creates
 * the ImGui context and its SDL and OpenGL backends, then hooks into the input layer; the
 * destructor takes both down again. Input events feed ImGui between frames, and Draw turns that
 * state into the window. Draw runs the stored callbacks directly, so whatever they capture must
 * still exist then.
 */
#include "app/window/DebugOptionsPanel.h"

#include "engine/input/Input.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace App {

DebugOptionsPanel::DebugOptionsPanel(SDL_Window* window, void* glContext, bool gles, Engine::Input& input)
    : _input(input) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini beside the game: the panel's layout is not worth a file.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
    _eventListener = _input.OnPlatformEvent.Add([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
    // Clicks on the panel must not steer the harvester.
    _input.PressCapturedElsewhere = [this] { return WantsPointer(); };
    _keyListener = _input.OnKeyPressed.Add([this](Engine::Key key) {
        if (key == Engine::Key::F1) _visible = !_visible;
    });
}

// Unhooks from the input first, so no event can reach ImGui once its context is gone. The backends
// keep their data in that context and must shut down before it; the OpenGL one also frees GL
// objects, so the GL context must still exist.
DebugOptionsPanel::~DebugOptionsPanel() {
    _input.OnPlatformEvent.Remove(_eventListener);
    _input.PressCapturedElsewhere = nullptr;
    _input.OnKeyPressed.Remove(_keyListener);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugOptionsPanel::AddButton(std::string label, std::function<void()> action) {
    _buttons.push_back({std::move(label), std::move(action)});
}

void DebugOptionsPanel::AddReadout(std::string label, std::function<std::string()> value) {
    _readouts.push_back({std::move(label), std::move(value)});
}

bool DebugOptionsPanel::WantsPointer() const {
    return _visible && ImGui::GetIO().WantCaptureMouse;
}

// An index past the end or an empty action does nothing.
void DebugOptionsPanel::Press(std::size_t index) {
    if (index < _buttons.size() && _buttons[index].Action) _buttons[index].Action();
}

bool DebugOptionsPanel::PressLabel(const std::string& label) {
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (_buttons[i].Label == label) {
            Press(i);
            return true;
        }
    return false;
}

void DebugOptionsPanel::Draw() {
    // The frame is still started when hidden, so ImGui keeps its input state in step.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (_visible) {
        // With no ini file to restore from, this places the window once per run; later drags are
        // kept.
        ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.85f);
        // Passing _visible adds a close button that clears it, just as F1 does. End must follow
        // Begin even when Begin returns false for a collapsed window.
        if (ImGui::Begin("Debug options (F1)", &_visible, ImGuiWindowFlags_AlwaysAutoResize)) {
            for (const Readout& r : _readouts) {
                const std::string text = r.Value ? r.Value() : std::string();
                ImGui::Text("%s: %s", r.Label.c_str(), text.c_str());
            }
            if (!_readouts.empty() && !_buttons.empty()) ImGui::Separator();
            for (std::size_t i = 0; i < _buttons.size(); ++i)
                if (ImGui::Button(_buttons[i].Label.c_str())) Press(i);
        }
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace App
