#pragma once
// The application: start-up in the order the game needs (layout cache and
// remote configuration first, then the saved game, the entity world, the
// scene and its managers), the frame loop (headless on a virtual clock, or
// windowed), and shutdown (a quit counts as losing focus, so progress is saved).
#include "app/CommandLine.h"
#include "core/GameFlow.h"
#include "engine/rx/CompositeDisposable.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class AppLoop;
class Scene;
class PreferencesStore;
class RemoteConfigClient;
class Input;
class InputScriptPlayer;
class EventSystem;
class FocusNavigator;
class FontAtlas;
} // namespace Engine
namespace Progress {
class GameContent;
class SettingsManager;
class AssetLookup;
class LevelSettingsUpdater;
} // namespace Progress

namespace UI {
class GameScreens;
}

namespace App {

class MatchScene;
class PlatformServices;
class SceneAssets;
class SoundScene;
#if CROPCHAIN_WINDOW
class WindowFrontEnd;
#endif

class GameApp {
public:
    explicit GameApp(CommandLine options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Builds everything up to the first scene. Throws Engine::DataError for
    // broken designer data, CommandLineError for a data folder or an output
    // that cannot be used, PlatformError when the window cannot be opened and
    // EntitiesExt::BootstrapError for a world that cannot be built.
    void StartUp();
    // Runs frames until --frames / --duration are reached or a quit is requested.
    // A headless run with --level plays that level from the main menu the way
    // the play button does, stops when the match is over and writes the
    // result (--result-json). Returns the exit code: 1 when the result or the
    // screenshot could not be written.
    int Run();
    // Whether levelId names a level of the loaded content.
    bool IsKnownLevel(const std::string& levelId);
    // Raises focus-lost (listeners save) and tears down in reverse order.
    void ShutDown();
    // Why the progress could not be saved at shutdown; empty when it was.
    const std::string& SaveError() const { return _saveError; }

    Engine::AppLoop& Loop() { return *_loop; }
    Engine::Scene& GetScene() { return *_scene; }
    Progress::GameContent& Content() { return *_content; }
    // The game-flow managers of the scene.
    const Core::GameFlow& Flow() const { return _flow; }
    // The players' side of the scene: harvesters, rivals, spawner, steering, cameras.
    MatchScene& Match() { return *_match; }
    // The interface: screens, the HUD and the screen manager.
    const UI::GameScreens& Screens() const { return *_screens; }
    const SceneAssets& Assets() const { return *_sceneAssets; }
    // The run's sound: output, settings, the sound system.
    SoundScene& Sound() { return *_sound; }
    // Moves the menus' focus with keys and a gamepad.
    Engine::FocusNavigator& Focus() { return *_focus; }
    const CommandLine& Options() const { return _options; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    const std::filesystem::path& AssetsDir() const { return _assetsDir; }

    // The folder of saved data: --data-dir, else the per-user folder of the platform.
    static std::filesystem::path ResolveDataDir(const CommandLine& options);
    // The folder of designer data: --assets, else the first of AssetsLocation's candidates that holds them.
    static std::filesystem::path ResolveAssetsDir(const CommandLine& options);

private:
    CommandLine _options;
    std::filesystem::path _dataDir;
    std::filesystem::path _assetsDir;
    std::unique_ptr<Engine::AppLoop> _loop;
    std::unique_ptr<Engine::PreferencesStore> _preferences;
    std::unique_ptr<Progress::GameContent> _content;
    std::unique_ptr<Progress::SettingsManager> _settings;
    std::unique_ptr<Engine::RemoteConfigClient> _remoteConfig;
    std::unique_ptr<Progress::AssetLookup> _assetLookup;
    std::unique_ptr<Progress::LevelSettingsUpdater> _levelUpdater;
    std::unique_ptr<PlatformServices> _services;
    std::unique_ptr<Engine::Input> _scriptInput;
    std::unique_ptr<Engine::InputScriptPlayer> _inputPlayer;
    std::unique_ptr<Engine::EventSystem> _scriptEvents;
    std::unique_ptr<Engine::Scene> _scene;
    std::unique_ptr<Engine::FocusNavigator> _focus;
    Core::GameFlow _flow;
    std::unique_ptr<SceneAssets> _sceneAssets;
    std::unique_ptr<SoundScene> _sound;
    // Links between managers made at start-up (vibration requests).
    Rx::CompositeDisposable _subscriptions;
    std::unique_ptr<MatchScene> _match;
    std::unique_ptr<UI::GameScreens> _screens;
    // Headless runs that write the interface out measure its texts with a glyph atlas of their own.
    std::unique_ptr<Engine::FontAtlas> _headlessFont;
#if CROPCHAIN_WINDOW
    // The window of a run without --headless; created before the entity world.
    std::unique_ptr<WindowFrontEnd> _window;
    int RunWindowed();
    // The end of a windowed run: the screenshot's fate decides the exit code.
    int FinishWindowed();
#endif
    // Creates the data folder; throws CommandLineError when it is a file or cannot be made.
    void PrepareDataDir() const;
    void StartInputScript();
    // Headless runs: an input of their own for scripted taps, and the event system that delivers them.
    void StartHeadlessInput();
    // --matches: taps the way out of the end screens, one tap at a time.
    void StartEndScreenTaps();
    void LeaveEndScreens();
    std::unique_ptr<Engine::InputScriptPlayer> _tapPlayer;
    double _nextTapTime = 0.0;
    void WriteUIDump() const;
    std::string _saveError;
    // Prints a failed save once, when the store's last error changes.
    void ReportSaveFailure();
    // --save-every: a focus loss and regain every that many frames, so the game saves as it
    // does when sent away; --save-report: a line for each save that reached the disk.
    void StartFrequentSaves();
    void ReportCompletedSave(const char* when);
    std::uint64_t _savesReported = 0;
    std::string _reportedSaveError;
    bool _started = false;
    bool _shutDown = false;
};

} // namespace App
