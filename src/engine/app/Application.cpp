#include "engine/app/Application.h"

#include "engine/app/AppLoop.h"

namespace Engine {

void Application::RaiseFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    _onFocus.Invoke(hasFocus);
}

void Application::RaisePause(bool paused) {
    _paused = paused;
    _onPause.Invoke(paused);
}

void Application::RequestQuit() { _loop.RequestQuit(); }

} // namespace Engine
