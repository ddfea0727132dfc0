#pragma once
// What the renderer calls back into: sources submit their draws at the start of
// a frame (renderer components), overlays draw on top of a camera's picture or
// of the whole screen (the interface canvas).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Camera;
class Graphics;
class RenderDevice;

// Something that queues draws every frame (a mesh renderer on a scene object).
class IRenderSource {
public:
    virtual ~IRenderSource() = default;
    virtual void SubmitDraws(Graphics& graphics) = 0;
};

// Where an overlay is drawn.
struct OverlayContext {
    const Camera* ViewCamera = nullptr; // nullptr for screen-space overlays
    glm::ivec4 Viewport{0};             // pixels from the bottom left
    glm::ivec2 BackBuffer{0};
};

// Geometry drawn after the 3-D scene: by every camera whose mask holds its layer,
// or, with layer -1, once over the whole screen after every camera.
class IRenderOverlay {
public:
    virtual ~IRenderOverlay() = default;
    virtual int OverlayLayer() const { return -1; }
    // Lower first among overlays drawn at the same point.
    virtual int OverlayOrder() const { return 0; }
    virtual void DrawOverlay(RenderDevice& device, const OverlayContext& context) = 0;
};

} // namespace Engine
