#include "app/GameApp.h"

#include "app/AssetsLocation.h"
#include "app/PlatformServices.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AtomicFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/UIDump.h"
#include "presentation/CameraController.h"
#include "presentation/VibroWrapper.h"
#include "ui/Boosters/BoosterHudPanels.h"
#include "ui/GameScreens.h"
#include "ui/HouseAdOverlay.h"
#include "ui/MainMenu/HarvesterUI.h"
#include "ui/MainMenu/MainMenuScreen.h"
#include "ui/MainMenu/MainMenuUI.h"
#include "ui/RateUsScreen.h"
#include "ui/UIManager.h"

#include "app/BoosterPickupScene.h"
#include "app/MatchRunner.h"
#include "app/MatchScene.h"
#include "app/PlatformError.h"
#include "app/SavedProgress.h"
#include "app/SceneAssets.h"
#include "app/SoundScene.h"
#include "app/SystemRegistration.h"
#if CROPCHAIN_WINDOW
#include "app/window/WindowFrontEnd.h"
#endif
#include "core/GameManager.h"
#include "core/HeadlessMatch.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/scene/Scene.h"
#include "engine/services/PreferencesStore.h"
#include "engine/services/RemoteConfigClient.h"
#include "field/MaterialBlockLookup.h"
#include "progress/AssetLookup.h"
#include "progress/GameContent.h"
#include "progress/GameData.h"
#include "progress/LevelSettingsUpdater.h"
#include "progress/RemoteConfigUpdater.h"
#include "progress/SettingsManager.h"
#include "progress/SkinSystem.h"
#include "world/ArchetypeLookup.h"
#include "world/CustomBootstrap.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>

#ifndef CROPCHAIN_DEFAULT_ASSETS
#define CROPCHAIN_DEFAULT_ASSETS "assets"
#endif

namespace App {

GameApp::GameApp(CommandLine options) : _options(std::move(options)) {}

GameApp::~GameApp() {
    ShutDown();
}

std::filesystem::path GameApp::ResolveDataDir(const CommandLine& options) {
    if (options.DataDir) return *options.DataDir;
    if (char* pref = SDL_GetPrefPath("Cropchain", "Cropchain")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path() / "cropchain-data";
}

std::filesystem::path GameApp::ResolveAssetsDir(const CommandLine& options) {
    if (!options.AssetsDir.empty()) return options.AssetsDir;
    return AssetsLocation::Find(AssetsLocation::ProgramDir(), CROPCHAIN_DEFAULT_ASSETS);
}

void GameApp::StartUp() {
    if (_started) return;
    _started = true;
    Engine::Log::Enable(_options.Log);
    Engine::Random::InitState(_options.Seed.value_or(0));

    _loop = std::make_unique<Engine::AppLoop>();
    auto& time = _loop->Time();
    time.VirtualClock = _options.Headless || _options.FixedFrameRate;
    time.VirtualFrameTime = static_cast<float>(1.0 / _options.Fps);
    // Only the window draws the frames: a headless run shows nothing, not even to --dump-ui.
    _loop->SetFramesShown(!_options.Headless);
    // Outputs that cannot be written fail now, not after the whole run.
    if (_options.Screenshot) CheckWritableOutput("--screenshot", *_options.Screenshot);
    if (_options.DumpUi) CheckWritableOutput("--dump-ui", *_options.DumpUi);
    if (_options.AudioWav) CheckWritableOutput("--audio-wav", *_options.AudioWav);
    if (_options.FrameReport) CheckWritableOutput("--frame-report", *_options.FrameReport);
    if (_options.ResultJson && *_options.ResultJson != "-")
        CheckWritableOutput("--result-json", *_options.ResultJson);
#if CROPCHAIN_WINDOW
    // The window comes first: the entity world's renderer reads the device it draws with.
    if (!_options.Headless) {
        WindowFrontEndOptions window;
        window.Screenshot = _options.Screenshot;
        window.Uncapped = _options.Uncapped;
        _window = std::make_unique<WindowFrontEnd>(*_loop, window);
    }
#else
    if (!_options.Headless) throw PlatformError("this build has no window; run it with --headless");
#endif

    // Before the splash screen: the layout cache, then the remote configuration request.
    EntitiesExt::ArchetypeLookup::Initialize();
    _dataDir = ResolveDataDir(_options);
    _assetsDir = ResolveAssetsDir(_options);
    Engine::Log::Info("designer data from {}", _assetsDir.string());
    PrepareDataDir();
    _preferences = std::make_unique<Engine::PreferencesStore>(_dataDir);
    // A save that fails during play (the app sent to the background) is told at
    // once, whether logging is on or not; the end of the run tells it again.
    _loop->AddHandler(Engine::FramePhase::Audio, [this] { ReportSaveFailure(); });
    _content = Progress::GameContent::Load(_assetsDir);
    _services = std::make_unique<PlatformServices>(
        PlatformOptions{_assetsDir, _dataDir, _options.Ads, _options.Culture, _options.Headless});
    _settings = std::make_unique<Progress::SettingsManager>(
        _content->Game, _content->UI, _content->Monetization, _content->FX, _content->SFX);
    _remoteConfig = std::make_unique<Engine::RemoteConfigClient>(_content->RemoteConfig);
    Progress::RemoteConfigUpdater::Init(*_remoteConfig,
                                        Progress::RemoteConfigUpdater::DeviceId(*_preferences));
    _loop->AddHandler(Engine::FramePhase::Timers, [this] { _remoteConfig->Update(); });
    _sceneAssets = std::make_unique<SceneAssets>(_assetsDir, *_content);
    _sound = std::make_unique<SoundScene>(*_loop, _assetsDir, *_content,
                                          SoundScene::Options{_options.Headless, _options.AudioWav, {}});
    Field::MaterialBlockLookup::Init(*_loop);

    // Before the first scene: the saved game, the id registry and migration, the entity world.
    _assetLookup = std::make_unique<Progress::AssetLookup>(_content->Assets);
    Progress::GameData::SetPreferences(_preferences.get());
    Progress::GameData::Create();
    _levelUpdater =
        std::make_unique<Progress::LevelSettingsUpdater>(_content->Levels, _content->LevelAdjustment);
    RegisterAllSystems();
    EntitiesExt::AutomaticCustomWorldBootstrap::Initialize();

    // The first scene and its managers.
    _scene = std::make_unique<Engine::Scene>(*_loop);
    _sceneAssets->RegisterTemplates(_scene->Templates());
    Core::GameFlowSettings flow;
    flow.Levels = &_content->Levels;
    flow.KeepLogOutput = _options.Log;
#if CROPCHAIN_WINDOW
    if (_window) {
        _window->BuildScene(*_scene, *_sceneAssets);
        _window->PreRenderText(_services->ShownCharacters());
        flow.IngameLight = _window->IngameLight();
        flow.UILight = _window->MenuLight();
    }
#endif
    _flow = Core::GameFlow::Create(*_scene, flow);
    // Keys and a gamepad walk the menus' buttons; in play they steer instead.
    _focus = std::make_unique<Engine::FocusNavigator>(*_loop, *_scene);
    _focus->Suspended = [] { return Core::GameManager::MatchRunning(); };
    _services->Install(*_scene, _content->Levels, _content->Monetization);
    if (_options.InputScript) StartInputScript();
    if (_options.Headless && (_options.Matches > 1 || _options.MatchStats)) StartEndScreenTaps();
    _match = std::make_unique<MatchScene>(_assetsDir, *_content, _sceneAssets->Models());
    _match->UseBoosters(&_sceneAssets->Boosters());
    _match->UseEngineSound(_sound->EngineLoop());
    MatchScene::Cameras cameras;
#if CROPCHAIN_WINDOW
    if (_window) cameras = {_window->GameCamera(), _window->InterfaceCamera()};
#endif
    _match->Build(*_scene, _flow, cameras);
    _sound->Build(*_scene, _match->Camera() ? &_match->Camera()->GetTransform() : nullptr, _match->User(),
                  &_sceneAssets->Boosters().Catalogue());
    if (_flow.Manager)
        _flow.Manager->VibrationRequested()
            .Subscribe([](Progress::VibroTypes type) { Presentation::VibroWrapper::Vibrate(type); })
            .AddTo(_subscriptions);

    // The interface, drawn with the window's glyph atlas; headless runs that
    // write it out lay its texts out with one of their own.
    Engine::FontAtlas* font = nullptr;
    int iconSelection = Engine::FontAtlas::TextSelection;
#if CROPCHAIN_WINDOW
    if (_window) {
        font = &_window->Font();
        iconSelection = _window->IconSelection();
    }
#endif
    if (!font && _options.DumpUi) {
        _headlessFont = std::make_unique<Engine::FontAtlas>(Engine::FontAtlas::DefaultFontFiles());
        iconSelection = _headlessFont->AddSelection(Engine::FontAtlas::DefaultIconFontFile());
        font = _headlessFont.get();
    }
    Engine::CameraComponent* gameCamera =
        _match->Camera() ? _match->Camera()->Object().GetComponent<Engine::CameraComponent>() : nullptr;
    UI::MainMenu::MainMenuContent menu;
    menu.Levels = &_content->Levels;
    menu.Models = &_sceneAssets->Models();
    menu.GameCamera = gameCamera;
    menu.Skins = &_content->Skins;
    menu.ColorSlot = _match->Design().Harvester.ColorSlot;
    menu.Effects = &_content->Effects;
    if (const auto& reel = _match->Design().HarvesterReel; !reel.Levels.empty()) {
        // The menu harvester wears the first layout, and the third for a bigger start.
        menu.ReelPosition = reel.Position + reel.Levels.front().Position;
        menu.SmallReel = reel.Levels.front().Scale;
        menu.BigReel = reel.Levels[std::min<std::size_t>(2, reel.Levels.size() - 1)].Scale;
    }
    UI::BoosterPanelsContent boosters;
    boosters.Catalogue = &_sceneAssets->Boosters().Catalogue();
    boosters.Design = _match->Pickups() ? &_match->Pickups()->Look().Design() : nullptr;
    boosters.IconSelection = iconSelection;
    _screens = std::make_unique<UI::GameScreens>(
        UI::GameScreens::Build(*_scene, font, gameCamera, &menu, boosters.Design ? &boosters : nullptr));
    // The menu's harvester shows the applied skin.
    if (Progress::SkinSystem* skins = Progress::SkinSystem::Instance(); skins && _screens->Menu)
        skins->_playerHarvesterUI = _screens->Menu->harvester;
    _screens->End.RateUs->_storePage = &_services->StorePage();
    // What the house-ads service shows, above every screen.
    UI::HouseAdOverlay::Build(*_scene, font, *_screens->Manager, _services->Ads());
    if (_screens->Menu)
        _screens->Menu->VibrationRequested()
            .Subscribe([](Progress::VibroTypes type) { Presentation::VibroWrapper::Vibrate(type); })
            .AddTo(_subscriptions);
#if CROPCHAIN_WINDOW
    if (_window && _match->Pickups()) {
        _match->Pickups()->SetIconAtlas(&_window->Font(), _window->IconSelection());
        _match->Pickups()->AddDebugOptions([this](std::string label, std::function<void()> action) {
            _window->Panel().AddButton(std::move(label), std::move(action));
        });
    }
#endif
    StartFrequentSaves();
}

void GameApp::StartFrequentSaves() {
    if (_options.SaveReport) CheckWritableOutput("--save-report", *_options.SaveReport);
    if (_options.SaveEvery == 0) return;
    // After the platform's events of the frame, where a real focus change arrives.
    _loop->AddHandler(
        Engine::FramePhase::Input,
        [this] {
            if (_loop->Time().FrameCount % _options.SaveEvery != 0) return;
            _loop->App().RaiseFocus(false);
            ReportCompletedSave("focus");
            _loop->App().RaiseFocus(true);
        },
        100);
}

void GameApp::ReportCompletedSave(const char* when) {
    if (!_options.SaveReport) return;
    // A store that is clean and has no error holds on disk what is in memory now.
    if (_preferences->IsDirty() || !_preferences->LastFlushError().empty()) return;
    nlohmann::ordered_json head;
    head["save"] = ++_savesReported;
    head["when"] = when;
    head["frame"] = _loop->Time().FrameCount;
    if (!AppendLine(*_options.SaveReport,
                    SavedProgress::Of(Progress::GameData::Data()).ToJson(std::move(head))))
        std::cerr << "cropchain: --save-report " << *_options.SaveReport << ": cannot be written\n";
}

void GameApp::PrepareDataDir() const {
    const std::string name =
        _options.DataDir ? "--data-dir " + _dataDir.string() : "data folder " + _dataDir.string();
    std::error_code ec;
    if (std::filesystem::exists(_dataDir, ec) && !std::filesystem::is_directory(_dataDir, ec))
        throw CommandLineError(name + ": is a file, not a folder");
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) throw CommandLineError(name + ": cannot create the folder: " + ec.message());
}

void GameApp::ReportSaveFailure() {
    const std::string& error = _preferences->LastFlushError();
    if (error == _reportedSaveError) return;
    _reportedSaveError = error;
    if (!error.empty()) std::cerr << "cropchain: progress could not be saved: " << error << "\n";
}

bool GameApp::IsKnownLevel(const std::string& levelId) {
    return Core::HeadlessMatch::IsKnownLevel(_content->Levels, levelId);
}

int GameApp::Run() {
    const double duration = _options.Duration.value_or(0.0);
    const std::uint64_t frames = _options.Frames.value_or(0);
    if (_options.Headless && (_options.Level || _options.Autopilot || _options.ResultJson)) {
        MatchRunner::Options match;
        // A match played at once: the chosen level, else the first.
        match.Level = _options.Level ? *_options.Level : _content->Levels.Levels().front().LevelId();
        match.Seed = _options.Seed.value_or(0);
        match.Autopilot = _options.Autopilot;
        match.Duration = duration;
        match.Frames = frames;
        match.ResultJson = _options.ResultJson;
        match.Matches = _options.Matches;
        match.MatchStats = _options.MatchStats;
        if (match.Matches > 1 || match.MatchStats) {
            match.LeaveEndScreens = [this] { LeaveEndScreens(); };
            // The menu takes no taps while it credits the match (the plants fly into its panel).
            match.MenuBusy = [this] {
                const UI::MainMenu::MainMenuUI* menu = _screens->Menu;
                return menu && (menu->AllocatingPlants() || menu->InputBlocked());
            };
            match.SceneFigures = [this](nlohmann::ordered_json& line) {
                line["objects"] = _scene->ObjectCount();
                line["poolInUse"] = _scene->Pooler().InUseCount();
                line["poolIdle"] = _scene->Pooler().IdleCount();
            };
        }
        const int code = MatchRunner(*_loop, _flow, *_match).Run(match);
        return _sound->Finish() ? code : 1;
    }
#if CROPCHAIN_WINDOW
    if (_window) return RunWindowed();
#endif
    while (!_loop->QuitRequested()) {
        if (frames != 0 && _loop->Time().FrameCount >= frames) break;
        if (duration > 0.0 && _loop->Time().GameTime + 1e-9 >= duration) break;
        _loop->RunFrame();
    }
    return _sound->Finish() ? 0 : 1;
}

#if CROPCHAIN_WINDOW
int GameApp::RunWindowed() {
    const double duration = _options.Duration.value_or(0.0);
    const std::uint64_t frames = _options.Frames.value_or(0);
    const auto stopReached = [this, duration, frames] {
        const Engine::EngineTime& t = _loop->Time();
        return _loop->QuitRequested() || (frames != 0 && t.FrameCount >= frames) ||
               (duration > 0.0 && t.GameTime + 1e-9 >= duration);
    };
    // Evaluated while the frame is drawn: the frame after which the run stops is the last.
    _window->SetLastFrameTest(stopReached);
    // Without a level the window opens on the main menu and runs until it is closed (or a limit).
    if (!_options.Level && !_options.Autopilot) {
        while (!stopReached())
            _loop->RunFrame();
        return FinishWindowed();
    }
    // A level (or the autopilot, which plays the first one) starts at once.
    const std::string level = _options.Level ? *_options.Level : _content->Levels.Levels().front().LevelId();
    if (_options.Autopilot) _match->EnableAutopilot();
    Core::HeadlessMatch match(*_loop, *_flow.Manager, *_flow.Ingame);
    const auto outcome = match.Run(level, duration, frames);
    // A finished match stays on screen until the window closes or a limit is reached.
    if (outcome == Core::HeadlessMatch::Outcome::GameOver)
        while (!stopReached())
            _loop->RunFrame();
    return FinishWindowed();
}

int GameApp::FinishWindowed() {
    if (_options.Screenshot && !_window->ScreenshotWritten())
        std::cerr << "cropchain: --screenshot " << *_options.Screenshot
                  << ": the run ended before a frame was drawn to take it from\n";
    // A screenshot that could not be written was told on standard error when it was taken.
    const bool mixWritten = _sound->Finish();
    const bool reportWritten = !_options.FrameReport || _window->WriteFrameReport(*_options.FrameReport);
    return _window->ScreenshotFailed() || !mixWritten || !reportWritten ? 1 : 0;
}
#endif

void GameApp::StartHeadlessInput() {
    if (!Engine::Input::Current()) {
        // Headless: an input of our own, at a phone's size, fed by the script only, and
        // an event system that hands its presses to the interface as the window's does.
        _scriptInput = std::make_unique<Engine::Input>();
        _scriptInput->SetScreenSize({540, 960});
        _loop->AddHandler(
            Engine::FramePhase::Input, [this] { _scriptInput->BeginFrame(); }, -100);
        _scriptEvents = std::make_unique<Engine::EventSystem>(*_loop);
    }
}

void GameApp::StartInputScript() {
    Engine::InputScript script = Engine::InputScript::Load(*_options.InputScript);
    StartHeadlessInput();
    _inputPlayer =
        std::make_unique<Engine::InputScriptPlayer>(*_scene, *Engine::Input::Current(), std::move(script));
#if CROPCHAIN_WINDOW
    if (_window)
        _inputPlayer->SetOptionHandler(
            [this](const std::string& label) { return _window->Panel().PressLabel(label); });
#endif
    // After the platform's events of the frame were taken.
    _loop->AddHandler(
        Engine::FramePhase::Input, [this] { _inputPlayer->Tick(_loop->Time().GameTime); }, -50);
}

void GameApp::StartEndScreenTaps() {
    StartHeadlessInput();
    _loop->AddHandler(
        Engine::FramePhase::Input,
        [this] {
            if (_tapPlayer) _tapPlayer->Tick(_loop->Time().GameTime);
        },
        -40);
}

void GameApp::LeaveEndScreens() {
    // One tap at a time, and a pause after it while the screen animates away, as a person taps.
    constexpr double TapPause = 1.0;
    if (_tapPlayer && !_tapPlayer->Finished()) return;
    if (_loop->Time().GameTime < _nextTapTime) return;
    // The ways out of the result screens and the rating prompt, topmost first.
    static const char* const exits[] = {"RateUsScreen/Card/Cancel", "GameOverUI/Buttons/Collect",
                                        "TimeoutUI/Buttons/Collect"};
    for (const char* path : exits) {
        if (!Engine::FindVisibleWidget(*_scene, path)) continue;
        const std::string line = nlohmann::json{{"t", 0.0}, {"tap", path}}.dump();
        _tapPlayer = std::make_unique<Engine::InputScriptPlayer>(
            *_scene, *Engine::Input::Current(), Engine::InputScript::Parse(line, "--matches"));
        _nextTapTime = _loop->Time().GameTime + TapPause;
        return;
    }
}

void GameApp::WriteUIDump() const {
    if (!_options.DumpUi || !_scene) return;
    const std::string text = Engine::DumpUI(*_scene, UI::UIManager::VisibleScreenNames()).dump(2) + "\n";
    std::string error;
    if (!Engine::WriteFileAtomically(*_options.DumpUi, text, error))
        throw CommandLineError("--dump-ui " + *_options.DumpUi + ": " + error);
}

void GameApp::ShutDown() {
    if (!_started || _shutDown) return;
    _shutDown = true;
    WriteUIDump();
    // A quit counts as losing focus: listeners save progress. A save that failed
    // left the store changed, so flushing again fails again and tells why.
    _loop->App().RaiseFocus(false);
    if (_scene && _preferences && !_preferences->Flush()) _saveError = _preferences->LastFlushError();
    if (_scene && _preferences) ReportCompletedSave("quit");
    if (_services) _services->Stop();
    _focus.reset();
    _scene.reset();
    _screens.reset();
    _headlessFont.reset();
    _match.reset();
    EntitiesExt::CustomBootstrap::DisposeDefaultWorld();
    // After the scene: its engine sounds give their players back to it.
    _sound.reset();
    _subscriptions.Dispose();
    Field::MaterialBlockLookup::Reset();
#if CROPCHAIN_WINDOW
    _window.reset();
#endif
    _sceneAssets.reset();
    _inputPlayer.reset();
    _tapPlayer.reset();
    _scriptEvents.reset();
    _scriptInput.reset();
    _services.reset();
    _levelUpdater.reset();
    _assetLookup.reset();
    _remoteConfig.reset();
    _settings.reset();
    // The saved game must not keep a pointer to the store it no longer owns.
    Progress::GameData::SetPreferences(nullptr);
    _preferences.reset();
    _loop.reset();
}

} // namespace App
