#pragma once
// The windowed platform of the game: the SDL window with its GL context, the
// GL render device and Graphics, platform input and the interface event
// system, and what the scene needs to be seen (the game camera, the interface
// camera, the match and menu lights, the overlay canvas, the level's ground
// and fence). Every frame it polls input in the Input phase and, in the Render
// phase, draws the scene, takes the screenshot when the frame is the last one,
// draws the debug options panel and shows the frame.
//
// Create it before the entity world, so the instanced renderer finds the
// device it draws with; destroy it after the scene.
#include "app/window/DebugOptionsPanel.h"
#include "app/window/FrameStats.h"
#include "engine/app/AppLoop.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/ObjectId.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {
namespace Particles {
class ParticleBatcher;
}
class EventSystem;
class FontAtlas;
class GlRenderDevice;
class Graphics;
class Input;
class ModelLibrary;
class Scene;
class Window;
} // namespace Engine

namespace App {

class SceneAssets;

struct WindowFrontEndOptions {
    int Width = 540;
    int Height = 960;
    bool VSync = true;
    // Written from the back buffer of the last frame.
    std::optional<std::filesystem::path> Screenshot;
    // Draw as fast as the machine can, ignoring the game's frame-rate cap (measuring only).
    bool Uncapped = false;
};

class WindowFrontEnd {
public:
    // Render layer the game camera leaves out and the interface camera draws.
    static constexpr int InterfaceLayer = 5;
    // The direction arrow's model, its size, and where it floats: ahead of the
    // harvester's centre past the reel, above the crop so it stays in sight.
    static constexpr const char* ArrowModel = "direction_arrow";
    static constexpr float ArrowScale = 3.0f;
    static constexpr float ArrowOffset = 5.0f;
    static constexpr float ArrowHeight = 0.9f;

    // Opens the window and hooks into loop. Throws PlatformError (with SDL's or
    // GL's reason) when there is no display or no usable GL context.
    WindowFrontEnd(Engine::AppLoop& loop, WindowFrontEndOptions options);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Creates the cameras, lights, overlay canvas (with the glyph atlas) and
    // level scenery in scene.
    void BuildScene(Engine::Scene& scene, const SceneAssets& assets);
    // Renders the glyphs of every character in text into the atlas now, so no
    // frame stutters when a text first shows them; logs the count and the time.
    void PreRenderText(std::string_view text);

    Engine::ObjectId GameCamera() const { return _gameCamera; }
    Engine::ObjectId InterfaceCamera() const { return _uiCamera; }
    Engine::ObjectId IngameLight() const { return _ingameLight; }
    Engine::ObjectId MenuLight() const { return _menuLight; }
    Engine::ObjectId OverlayCanvas() const { return _canvas; }

    // Asked in the Render phase: true when the frame being drawn is the run's last.
    void SetLastFrameTest(std::function<bool()> isLastFrame) { _isLastFrame = std::move(isLastFrame); }
    // Whether the screenshot of the last frame was written.
    bool ScreenshotWritten() const { return _screenshotWritten; }
    // Whether a screenshot was asked for and could not be written (or the run
    // ended before its last frame was drawn).
    bool ScreenshotFailed() const {
        return _screenshotFailed || (_options.Screenshot && !_screenshotWritten);
    }

    // Writes the run's frame figures as one JSON object to path; false (with the reason
    // on standard error) when the file cannot be written.
    bool WriteFrameReport(const std::filesystem::path& path) const;

    DebugOptionsPanel& Panel() { return *_panel; }
    const FrameStats& Stats() const { return _stats; }
    Engine::Graphics& GetGraphics() { return *_graphics; }
    Engine::Input& GetInput() { return *_input; }
    Engine::FontAtlas& Font() { return *EnsureFont(); }
    // The font selection of the icon font in Font().
    int IconSelection() { return EnsureFont(), _iconSelection; }
    // "GL version, renderer" of the context.
    std::string DeviceDescription() const;

private:
    void RenderFrame();
    void AddDebugEntries();
    // The glyph atlas, made on first use: the text faces, and the icon font as a selection of its own.
    Engine::FontAtlas* EnsureFont();
    // Gives every direction arrow of the scene without a model the arrow model.
    void AttachArrowModel(Engine::Scene& scene, const Engine::ModelLibrary& models);

    Engine::AppLoop& _loop;
    WindowFrontEndOptions _options;
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::GlRenderDevice> _device;
    std::unique_ptr<Engine::Graphics> _graphics;
    // Draws the particle systems; goes before the graphics.
    std::unique_ptr<Engine::Particles::ParticleBatcher> _particles;
    std::unique_ptr<Engine::Input> _input;
    std::unique_ptr<Engine::EventSystem> _events;
    std::unique_ptr<DebugOptionsPanel> _panel;
    std::unique_ptr<Engine::FontAtlas> _font;
    int _iconSelection = 0;
    Engine::PhaseHandlerId _inputHandler = 0;
    Engine::PhaseHandlerId _renderHandler = 0;
    std::uint64_t _quitListener = 0;
    std::uint64_t _focusListener = 0;
    std::uint64_t _backgroundListener = 0;
    std::uint64_t _foregroundListener = 0;

    Engine::ObjectId _gameCamera, _uiCamera, _ingameLight, _menuLight, _canvas, _scenery;

    Rx::CompositeDisposable _subscriptions;
    std::function<bool()> _isLastFrame;
    bool _screenshotWritten = false;
    bool _screenshotFailed = false;
    FrameStats _stats;
    std::chrono::steady_clock::time_point _lastPresent{};
    bool _presentedOnce = false;
    // Process CPU seconds at the first and the latest present.
    double _cpuAtFirstPresent = 0.0;
    double _cpuAtLastPresent = 0.0;
    // The main thread's CPU seconds at the same moments.
    double _mainCpuAtFirstPresent = 0.0;
    double _mainCpuAtLastPresent = 0.0;
};

} // namespace App
