/*
 * Opens the game window, builds what the scene needs to be seen, and draws and measures each
 * frame. The constructor creates the window, device, graphics, input and panel in order of
 * dependence and registers handlers with the loop; from then on the loop drives everything through
 * the Input and Render phases. RenderFrame feeds the frame statistics, which the panel's
 * read-outs, the closing log line and the frame report all read. BuildScene keeps object ids of
 * what it creates. The destructor detaches from the loop before it releases anything.
 */
#include "app/window/WindowFrontEnd.h"
#include "engine/particles/ParticleBatcher.h"

#include "app/LevelScenery.h"
#include "app/PlatformError.h"
#include "app/SceneAssets.h"
#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/Log.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/GlDebugOutput.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/LightComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "field/InstanceRenderSystem.h"
#include "field/InstanceRendererTarget.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/MovementDirectionArrow.h"
#include "progress/GameData.h"
#include "ui/JoystickView.h"

#include <SDL.h>
#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>

namespace App {

namespace {

// The game camera's start; in play its controller keeps it behind the user's harvester.
constexpr float StartHeight = 36.0f;
// With StartHeight this puts the camera at (0, 36, -20), looking down at the origin at about 61
// degrees.
constexpr float StartDistance = 20.0f;
constexpr float InGameFieldOfView = 36.0f;

// Rounds to a fixed number of decimals: Fixed(16.667, 1) gives "16.7". The buffer holds 31
// characters, and snprintf cuts off longer results instead of overrunning it.
std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Light shining along dir (from the light towards the scene).
glm::quat LightRotation(const glm::vec3& dir) {
    // Builds three perpendicular unit axes with dir as the forward (+Z) one. The input need not
    // have unit length, but it must not be zero, which cannot be normalised.
    const glm::vec3 f = glm::normalize(dir);
    // A hint parallel to f would make the cross product zero and the rotation NaN. For a light
    // straight down, (0, -1, 0), |f.y| is 1, so the Z axis serves as the hint; (0.35, -1, 0.55)
    // gives about 0.84 and keeps the Y axis.
    const glm::vec3 hint = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(hint, f));
    return glm::quat_cast(glm::mat3(right, glm::cross(f, right), f));
}

// SDL falls back to a video driver without a screen (offscreen, dummy) when no
// display answers; a window nobody sees would play a match nobody can end. Those
// drivers are used only when SDL_VIDEODRIVER asks for them.
void RequireDisplay() {
    // This start of the video system is only a probe, and a failure here already means there is no
    // usable driver.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw PlatformError(std::string("cannot start the video system (run with --headless where there is "
                                        "no display): ") +
                            SDL_GetError());
    // The name is copied before the video system is shut down again. SDL may return null here,
    // which becomes an empty string.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An SDL_VIDEODRIVER that is set but empty counts as not asked for. With it unset, "x11"
    // passes and "dummy" goes on to the error below.
    if ((asked && *asked) || (driver != "offscreen" && driver != "dummy")) return;
    // From here on the call fails; DISPLAY only decides which reason the message gives.
    const char* display = SDL_getenv("DISPLAY");
    const std::string why = display && *display
                                ? std::string("no display server answers at DISPLAY=") + display
                                : std::string("DISPLAY is not set");
    throw PlatformError("cannot open the game window: " + why + "; run with --headless");
}

} // namespace

// The order matters: the device needs the window's GL context, the graphics need the device, the
// particle batcher needs the graphics, and the panel needs both the window and the input. Handlers
// are added after all of these exist, since they use them without null checks.
WindowFrontEnd::WindowFrontEnd(Engine::AppLoop& loop, WindowFrontEndOptions options)
    : _loop(loop), _options(std::move(options)) {
    Engine::WindowOptions w;
    w.Width = _options.Width;
    w.Height = _options.Height;
    w.VSync = _options.VSync;
#ifndef NDEBUG
    // Builds with assertions log every error the GL driver reports (a strict run fails on it).
    w.DebugContext = true;
#endif
    RequireDisplay();
    // A runtime_error from the window or the device leaves as PlatformError, with the original
    // reason appended to the advice about --headless.
    try {
        _window = std::make_unique<Engine::Window>(w);
        // Without debug output the game still runs, so this is logged and not treated as an error.
        if (w.DebugContext && !Engine::GlDebugOutput::Install())
            Engine::Log::Write(Engine::LogLevel::Info, "the GL context reports no debug output");
        _device = std::make_unique<Engine::GlRenderDevice>(_window->IsGles());
    } catch (const std::runtime_error& e) {
        // Closes a window that did open when it was the device that failed.
        _window.reset();
        throw PlatformError(
            std::string("cannot open the game window (run with --headless where there is no display): ") +
            e.what());
    }
    // The drawable size is in pixels and can be larger than the window size on high-density
    // displays. Rendering uses the pixels; the input gets both sizes.
    const glm::ivec2 drawable = _window->DrawableSize();
    _device->SetBackBufferSize(drawable.x, drawable.y);
    _graphics = std::make_unique<Engine::Graphics>(*_device);
    _graphics->FollowQuality(&_loop.Quality());
    _particles = std::make_unique<Engine::Particles::ParticleBatcher>(*_graphics);
    _input = std::make_unique<Engine::Input>();
    _input->SetScreenSize(_window->Size(), drawable);
    // Missing gamepad support is no reason to stop; the other input still works.
    if (std::string why; !_input->EnableGamepads(why)) Engine::Log::Info("no gamepads: {}", why);
    _events = std::make_unique<Engine::EventSystem>(_loop);
    _panel = std::make_unique<DebugOptionsPanel>(_window->NativeHandle(), _window->GlContext(),
                                                 _window->IsGles(), *_input);
    // From now on the application's VSyncCount is the setting that counts: RenderFrame compares
    // the window with it every frame.
    _loop.App().VSyncCount = _options.VSync ? 1 : 0;

    _inputHandler = _loop.AddHandler(
        Engine::FramePhase::Input, [this] { _input->Update(); }, -100);
    _renderHandler = _loop.AddHandler(Engine::FramePhase::Render, [this] { RenderFrame(); });
    // These listeners pass window events on to the loop and the application: closing asks for a
    // quit, focus changes are forwarded, and going to the background pauses until the return to
    // the foreground. Each captures this, so the destructor must remove them all.
    _quitListener = _input->OnQuit.Add([this] { _loop.RequestQuit(); });
    _focusListener = _input->OnFocusChanged.Add([this](bool focused) { _loop.App().RaiseFocus(focused); });
    _backgroundListener = _input->OnWillEnterBackground.Add([this] { _loop.App().RaisePause(true); });
    _foregroundListener = _input->OnDidEnterForeground.Add([this] { _loop.App().RaisePause(false); });
    AddDebugEntries();
    Engine::Log::Info("Window: {}", DeviceDescription());
}

// Handlers and listeners go first, because they capture this and use members released further
// down.
WindowFrontEnd::~WindowFrontEnd() {
    _loop.RemoveHandler(_inputHandler);
    _loop.RemoveHandler(_renderHandler);
    _input->OnQuit.Remove(_quitListener);
    _input->OnFocusChanged.Remove(_focusListener);
    _input->OnWillEnterBackground.Remove(_backgroundListener);
    _input->OnDidEnterForeground.Remove(_foregroundListener);
    // Ends the GameStarted subscription, which holds references to the scene and the assets given
    // to BuildScene.
    _subscriptions.Dispose();
    // A run with fewer than two presented frames has no measured frame time, so there is nothing
    // to sum up.
    if (_stats.Frames() > 0)
        Engine::Log::Info(
            "Window: {} frames in {} s: {} frames per second, {} draw calls ({} into the shadow map) and {} "
            "triangles per frame",
            _stats.Frames(), Fixed(_stats.TotalSeconds(), 2), Fixed(_stats.RunFps(), 1),
            Fixed(_stats.DrawCallsPerFrame(), 1), Fixed(_stats.ShadowDrawCallsPerFrame(), 1),
            Fixed(_stats.TrianglesPerFrame(), 0));
    // GL users go before the context: the panel and the device, then the window.
    _panel.reset();
    _events.reset();
    // Reverse order of construction: the batcher was built on the graphics, and the graphics on
    // the device.
    _particles.reset();
    _graphics.reset();
    _device.reset();
    // The input has to outlive the panel, whose destructor removes its listeners from it.
    _input.reset();
    _window.reset();
}

// The figures are averages over the measured frames, and the per-frame ones are 0 when there are
// none. The window and device are queried too, so call this while the front end is alive.
bool WindowFrontEnd::WriteFrameReport(const std::filesystem::path& path) const {
    const glm::ivec2 drawable = _window->DrawableSize();
    // The ordered variant keeps the keys in the order they are added here.
    nlohmann::ordered_json report;
    report["frames"] = _stats.Frames();
    report["seconds"] = _stats.TotalSeconds();
    report["fps"] = _stats.RunFps();
    report["drawCalls"] = _stats.DrawCallsPerFrame();
    report["shadowDrawCalls"] = _stats.ShadowDrawCallsPerFrame();
    report["triangles"] = _stats.TrianglesPerFrame();
    // CPU time of every thread (the software rasteriser's too) over the same frames: on a busy
    // machine it moves less than the frame rate does.
    report["cpuMsPerFrame"] = _stats.Frames() ? 1000.0 * (_cpuAtLastPresent - _cpuAtFirstPresent) /
                                                    static_cast<double>(_stats.Frames())
                                              : 0.0;
    // The main thread's share: the game, and the driver's vertex work and binning, which a
    // software rasteriser does on the thread that draws; it bounds the frame rate however many
    // rasteriser threads there are.
    report["mainCpuMsPerFrame"] =
        _stats.Frames()
            ? 1000.0 * (_mainCpuAtLastPresent - _mainCpuAtFirstPresent) / static_cast<double>(_stats.Frames())
            : 0.0;
    // The quality level doubles as the index into the list of names.
    report["quality"] = _loop.Quality().Names()[static_cast<std::size_t>(_loop.Quality().Level())];
    report["uncapped"] = _options.Uncapped;
    report["width"] = drawable.x;
    report["height"] = drawable.y;
    report["device"] = DeviceDescription();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.dump() << '\n';
    // Closing flushes the buffered text, so the check below also catches a write that fails late,
    // such as on a full disk, besides a path that could not be opened.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cropchain: --frame-report %s: cannot be written\n", path.string().c_str());
        return false;
    }
    return true;
}

std::string WindowFrontEnd::DeviceDescription() const {
    return _device->Description();
}

// Call it once per scene. The GameStarted subscription keeps references to scene and assets, so
// both must exist whenever that signal fires before this object is destroyed.
void WindowFrontEnd::BuildScene(Engine::Scene& scene, const SceneAssets& assets) {
    // The game camera: everything but the interface layer; plants are drawn into it only.
    Engine::SceneObject& gameCamera = scene.CreateObject("GameCamera");
    auto& camera = gameCamera.AddComponent<Engine::CameraComponent>();
    camera.Settings().FieldOfView = InGameFieldOfView;
    camera.Settings().FarClip = 400.0f;
    // Leaving out the interface layer keeps its objects from being drawn twice, since the
    // interface camera draws that layer and nothing else.
    camera.Settings().CullingMask =
        Engine::RenderLayer::Everything & ~Engine::RenderLayer::Bit(InterfaceLayer);
    camera.Settings().ClearColor = {0.55f, 0.72f, 0.86f, 1.0f};
    gameCamera.GetTransform().SetPosition({0.0f, StartHeight, -StartDistance});
    gameCamera.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    // The target holds a plain pointer to the camera component, so the camera must not be removed
    // without it.
    gameCamera.AddComponent<Field::InstanceRendererTarget>()._camera = &camera;
    _gameCamera = gameCamera.Id();

    // The interface camera: 3-D interface elements over the game picture.
    Engine::SceneObject& uiCamera = scene.CreateObject("UICamera");
    auto& ui = uiCamera.AddComponent<Engine::CameraComponent>();
    ui.Settings().CullingMask = Engine::RenderLayer::Bit(InterfaceLayer);
    // Clearing only the depth keeps the game picture's colours, while scene geometry close to the
    // game camera can no longer hide interface elements.
    ui.Settings().Clear = Engine::CameraClear::DepthOnly;
    ui.Settings().Depth = 1.0f;
    ui.Settings().RenderShadows = false;
    _uiCamera = uiCamera.Id();

    // Two lights; the game flow keeps exactly one of them active.
    Engine::SceneObject& ingame = scene.CreateObject("IngameLight");
    ingame.GetTransform().SetRotation(LightRotation({0.35f, -1.0f, 0.55f}));
    ingame.AddComponent<Engine::LightComponent>();
    _ingameLight = ingame.Id();
    Engine::SceneObject& menu = scene.CreateObject("UILight");
    menu.GetTransform().SetRotation(LightRotation({-0.2f, -1.0f, 0.4f}));
    auto& menuLight = menu.AddComponent<Engine::LightComponent>();
    menuLight.Settings().CastShadows = false;
    menuLight.Settings().Ambient = {0.55f, 0.55f, 0.6f};
    // The menu light starts inactive and the match light active, so the scene begins with one
    // light on.
    menu.SetActive(false);
    _menuLight = menu.Id();

    // The screen-space overlay for the joystick and the interface.
    Engine::SceneObject& canvas = scene.CreateObject("OverlayCanvas");
    // The canvas gets a pointer to an atlas that this object owns, which is one reason the scene
    // must be destroyed first.
    canvas.AddComponent<Engine::Canvas>().SetFont(EnsureFont());
    canvas.AddComponent<UI::JoystickView>();
    _canvas = canvas.Id();

    Engine::SceneObject& scenery = scene.CreateObject("LevelScenery");
    scenery.AddComponent<LevelScenery>(assets.Models(), assets.Fields());
    _scenery = scenery.Id();

    // The direction arrow under the user's harvester gets its model once the match scene has one.
    Core::Hub::GameStarted.Subscribe([this, &scene, &assets] { AttachArrowModel(scene, assets.Models()); })
        .AddTo(_subscriptions);
}

// The atlas and the icon selection are made together, so _iconSelection has its real value only
// after this has run; IconSelection() calls it first for that reason. The returned pointer stays
// owned by _font.
Engine::FontAtlas* WindowFrontEnd::EnsureFont() {
    if (!_font) {
        _font = std::make_unique<Engine::FontAtlas>(Engine::FontAtlas::DefaultFontFiles());
        _iconSelection = _font->AddSelection(Engine::FontAtlas::DefaultIconFontFile());
    }
    return _font.get();
}

// Works before or after BuildScene, since either one creates the atlas if it is not there yet.
void WindowFrontEnd::PreRenderText(std::string_view text) {
    EnsureFont();
    const auto start = std::chrono::steady_clock::now();
    const int rendered = _font->PreRender(text);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The part about glyphs that did not fit is added only when there were some.
    Engine::Log::Info("Font atlas: {} glyphs rendered at load in {} ms ({}x{} texels{})", rendered,
                      Fixed(ms, 1), _font->AtlasTexture().Width(), _font->AtlasTexture().Height(),
                      _font->DroppedGlyphs() > 0
                          ? ", " + std::to_string(_font->DroppedGlyphs()) + " did not fit"
                          : std::string());
}

// Runs on every GameStarted. A missing model leaves the arrows as they are, without an error.
void WindowFrontEnd::AttachArrowModel(Engine::Scene& scene, const Engine::ModelLibrary& models) {
    const Engine::Model* model = models.Find(ArrowModel);
    if (!model) return;
    for (Engine::SceneObject* root : scene.Roots()) {
        auto* arrow = root->GetComponentInChildren<Harvesters::MovementDirectionArrow>(true);
        // An arrow that already has a MeshRenderer was handled at an earlier start, so a repeated
        // signal adds no second one and does not reset its transform.
        if (!arrow || !arrow->_rendererGO || arrow->_rendererGO->GetComponent<Engine::MeshRenderer>())
            continue;
        // The arrow model is about a unit long and points along its object's forward.
        Engine::Transform& t = arrow->_rendererGO->GetTransform();
        // Local to the arrow's parent: 0.9 up and 5 ahead. The scale of 3 makes the roughly
        // unit-long model about three units long.
        t.SetLocalPosition({0.0f, ArrowHeight, ArrowOffset});
        t.SetLocalScale(glm::vec3(ArrowScale));
        auto& renderer = arrow->_rendererGO->AddComponent<Engine::MeshRenderer>();
        renderer.SetModel(*model);
        renderer.CastShadows = false;
    }
}

// Read-outs run only while the panel is drawn, and look up the world and the game manager anew
// each time, because either may be absent, for instance outside a match. They then show "-", and
// the buttons do nothing.
void WindowFrontEnd::AddDebugEntries() {
    _panel->AddReadout("Frame", [this] {
        // An average of 0.0167 seconds is shown as 16.7 ms.
        return Fixed(_stats.AverageFps(), 1) + " fps, " + Fixed(_stats.AverageFrameSeconds() * 1000.0, 1) +
               " ms";
    });
    _panel->AddReadout("Draw calls", [this] {
        // These are the counters of the last measured frame, not an average. The two numbers in
        // brackets describe part of the first.
        const Engine::RenderStats& s = _stats.Last();
        return std::to_string(s.DrawCalls) + " (" + std::to_string(s.InstancedDrawCalls) + " instanced, " +
               std::to_string(s.ShadowDrawCalls) + " shadow)";
    });
    _panel->AddReadout("Triangles", [this] { return std::to_string(_stats.Last().Triangles); });
    _panel->AddReadout("Plants held", [] {
        ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
        auto* render = world ? world->GetExistingSystem<Field::Systems::InstanceRenderSystem>() : nullptr;
        return render ? std::to_string(render->InstanceCount()) + " in " +
                            std::to_string(render->LastSubmittedDraws()) + " batches"
                      : std::string("-");
    });
    _panel->AddReadout("Match clock", [] {
        Core::GameManager* gm = Core::GameManager::Instance();
        return gm ? Fixed(gm->RoundTime(), 1) + " s" : std::string("-");
    });
    _panel->AddButton("Force timeout", [] {
        if (Core::GameManager* gm = Core::GameManager::Instance()) gm->ForceTimeout();
    });
    _panel->AddButton("Kill my harvester", [] {
        Core::GameManager* gm = Core::GameManager::Instance();
        if (Harvesters::HarvesterMachine* machine = gm ? gm->Player() : nullptr) machine->CheatDeath();
    });
    // Switches the saved setting the settings panel shows, in the middle of a match too.
    _panel->AddButton("Toggle colour-blind safe mode",
                      [] { Progress::GameData::SetColourBlindSafe(!Progress::GameData::ColourBlindSafe()); });
    // Any level of 1 or more goes to 0, and 0 goes to 1, so a level above 1 is not restored by a
    // second press.
    _panel->AddButton("Toggle shadows",
                      [this] { _loop.Quality().SetLevel(_loop.Quality().Level() >= 1 ? 0 : 1); });
}

// The steps depend on their order: scene, screenshot, panel, swap, then pacing and timing. Moving
// the panel before the screenshot would put it into the picture.
void WindowFrontEnd::RenderFrame() {
    Engine::Application& app = _loop.App();
    // Only on and off are compared, so any positive count means on, and the window is touched only
    // when the setting changes.
    if ((app.VSyncCount > 0) != _window->VSync()) _window->SetVSync(app.VSyncCount > 0);
    // Read again every frame, so a resized window gets a back buffer of the right size at once.
    const glm::ivec2 drawable = _window->DrawableSize();
    _device->SetBackBufferSize(drawable.x, drawable.y);

    _graphics->Render();
    // Read back before the panel is drawn and before the buffers swap: the picture
    // is the game's frame, and after the swap the back buffer is undefined.
    if (_options.Screenshot && !_screenshotWritten && _isLastFrame && _isLastFrame()) {
        // A failed screenshot must not end the run; the error is printed and the frame is still
        // shown.
        try {
            Engine::SaveScreenshot(*_device, *_options.Screenshot);
            _screenshotWritten = true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cropchain: %s\n", e.what());
            _screenshotWritten = true; // reported once, not every frame
            _screenshotFailed = true;
        }
    }
    _panel->Draw();
    _window->SwapBuffers();

    auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier present to measure from. With vertical sync on, the swap
    // already waits, and an uncapped run is meant not to.
    if (_presentedOnce && app.TargetFrameRate > 0 && !_window->VSync() && !_options.Uncapped) {
        // Pace to the target rate when nothing else does.
        const double budget = 1.0 / app.TargetFrameRate;
        // Time since the previous present, including this frame's game work. At a target of 60 the
        // budget is 16.67 ms; with 10 ms spent, 6.67 ms remain and the cast cuts the delay to 6
        // ms.
        const double spent = std::chrono::duration<double>(now - _lastPresent).count();
        if (spent < budget) {
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            // Read the clock again so that the wait counts as part of this frame's time.
            now = std::chrono::steady_clock::now();
        }
    }
    // clock() gives the CPU time of the whole process, all threads added up, so it can grow faster
    // than real time.
    const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    // This clock covers only the calling thread, so the figure is the main thread's as long as the
    // loop runs the Render phase there.
    timespec thread{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    const double mainCpu = static_cast<double>(thread.tv_sec) + static_cast<double>(thread.tv_nsec) * 1e-9;
    // A frame is measured from one present to the next, so the first present only sets the
    // starting points. Presents at 0, 16 and 33 ms give two frames, of 16 and 17 ms, and the CPU
    // differences span the same two.
    if (_presentedOnce) {
        _stats.Add(std::chrono::duration<double>(now - _lastPresent).count(), _device->LastFrameStats());
    } else {
        _cpuAtFirstPresent = cpu;
        _mainCpuAtFirstPresent = mainCpu;
    }
    _cpuAtLastPresent = cpu;
    _mainCpuAtLastPresent = mainCpu;
    // Taken after any delay, so the next frame's budget starts where this one ended.
    _lastPresent = now;
    _presentedOnce = true;
}

} // namespace App
