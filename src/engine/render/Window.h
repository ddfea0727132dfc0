#pragma once
// The desktop (and later mobile) window with its GL context, through SDL2.
// Portrait 540 x 960 by default, resizable. Event polling is the input
// module's job; this class only owns the window and the context.
#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

struct WindowOptions {
    std::string Title = "Cropchain";
    int Width = 540;
    int Height = 960;
    bool Resizable = true;
    bool VSync = true;
    // Ask for an OpenGL ES 3.0 context instead of OpenGL 3.3 core.
    bool Gles = false;
    // Create the window without showing it (tests that only read pixels back).
    bool Hidden = false;
    // Ask for a debug context, whose driver reports wrong calls (GlDebugOutput).
    bool DebugContext = false;
};

class Window {
public:
    // Opens the window and makes its context current. Throws std::runtime_error
    // with SDL's reason when there is no display or no suitable context.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Window size in screen coordinates (what pointer positions use).
    glm::ivec2 Size() const;
    // Back buffer size in pixels (larger than Size on high-density screens).
    glm::ivec2 DrawableSize() const;
    // Vertical sync on or off; false when the driver refuses the change.
    bool SetVSync(bool on);
    bool VSync() const { return _vsync; }
    bool IsGles() const { return _gles; }
    void SetTitle(const std::string& title);
    // Shows the finished frame.
    void SwapBuffers();

    SDL_Window* NativeHandle() const { return _window; }
    void* GlContext() const { return _context; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _gles = false;
};

} // namespace Engine
