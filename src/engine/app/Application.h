#pragma once
// Application-level notifications and switches of the platform: focus and
// system pause (a headless run raises them itself), quit requests, target
// frame rate, vertical sync and multi-touch. One per app loop.
#include "engine/app/CallbackList.h"

namespace Engine {

class AppLoop;

class Application {
public:
    explicit Application(AppLoop& loop) : _loop(loop) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Listeners of focus changes (false: focus lost) and system pauses (true: paused).
    CallbackList<bool>& OnFocusChanged() { return _onFocus; }
    CallbackList<bool>& OnPause() { return _onPause; }

    // The platform reports a focus change; repeated equal values are passed on too,
    // as platforms do, so listeners must not count on alternation.
    void RaiseFocus(bool hasFocus);
    // The platform reports that the system paused (true) or resumed (false) the app.
    void RaisePause(bool paused);
    bool HasFocus() const { return _hasFocus; }
    bool IsPaused() const { return _paused; }

    // Asks the loop to stop after the current frame.
    void RequestQuit();

    // Listeners that drop loaded assets nothing uses any more (models,
    // textures, sounds). Asked only at quiet moments, never during play.
    CallbackList<>& OnUnloadUnusedAssets() { return _onUnloadUnusedAssets; }
    // Asks every listener to drop its unused assets, then hands memory the
    // heap keeps free back to the system.
    void UnloadUnusedAssets();
    // How many times UnloadUnusedAssets ran.
    int UnloadUnusedAssetsCount() const { return _unloadCount; }

    // Frames per second the windowed platform paces to; -1 means as fast as possible.
    int TargetFrameRate = -1;
    // Vertical blanks to wait per frame: 0 off, 1 every blank.
    int VSyncCount = 1;
    bool MultiTouchEnabled = true;
    // Whether the platform's start-up splash picture is gone. Our platforms
    // show none, so it is true from the start; one that shows a splash clears
    // it until the picture has faded.
    bool SplashFinished = true;

private:
    AppLoop& _loop;
    CallbackList<bool> _onFocus;
    CallbackList<bool> _onPause;
    CallbackList<> _onUnloadUnusedAssets;
    int _unloadCount = 0;
    bool _hasFocus = true;
    bool _paused = false;
};

} // namespace Engine
