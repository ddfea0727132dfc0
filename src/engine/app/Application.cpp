#include "engine/app/Application.h"

#include "engine/app/AppLoop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {

void Application::RaiseFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    _onFocus.Invoke(hasFocus);
}

void Application::RaisePause(bool paused) {
    _paused = paused;
    _onPause.Invoke(paused);
}

void Application::RequestQuit() {
    _loop.RequestQuit();
}

void Application::UnloadUnusedAssets() {
    ++_unloadCount;
    _onUnloadUnusedAssets.Invoke();
#if defined(__GLIBC__)
    // Freed blocks stay with the allocator otherwise; after a match the field's
    // many small allocations are worth giving back.
    malloc_trim(0);
#endif
}

} // namespace Engine
