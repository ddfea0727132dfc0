#pragma once
// The root of an interface: a reference resolution of 1080 x 1920 scaled to
// the screen (blending width and height matching by MatchWidthOrHeight), the
// draw order of its elements (depth first, later siblings on top), and the
// overlay that draws them through the render device after the 3-D scene.
// Elements are scene objects below the canvas's object with a RectTransform
// and Graphic components. Units are canvas units from the bottom left, y up.
#include "engine/render/RenderHooks.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIMesh.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <vector>

namespace Engine {

class FontAtlas;
class Graphic;
class Graphics;
class SceneObject;

class Canvas : public Behaviour, public IRenderOverlay {
public:
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    // 0 scales by width only, 1 by height only, between blends the two.
    float MatchWidthOrHeight = 0.5f;
    // Higher canvases draw later and catch presses first.
    int SortingOrder = 0;
    // The player's text size: every text's font size is multiplied by it (see Text).
    float TextScale = 1.0f;

    void SetFont(FontAtlas* font) { _font = font; }
    FontAtlas* Font() const { return _font; }

    // The screen in pointer units, and the back buffer in pixels. Until set
    // by hand the canvas follows Input::Current().
    void SetScreenSize(glm::ivec2 screen, glm::ivec2 drawable = {0, 0});
    glm::ivec2 ScreenSize() const;
    glm::ivec2 DrawableSize() const;
    // Screen units per canvas unit: screen = canvas * ScaleFactor.
    float ScaleFactor() const;
    // Size of the canvas in canvas units (the screen divided by the scale factor).
    glm::vec2 Size() const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / ScaleFactor(); }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * ScaleFactor(); }

    // The topmost graphic that catches presses at a canvas point, or nullptr.
    Graphic* Raycast(glm::vec2 canvasPoint);
    // Builds this frame's geometry (what DrawOverlay draws).
    const UIMesh& Build();

    // A graphic drawn now: its canvas-space bounding rectangle (clipped by
    // masks) and the alpha of its canvas groups.
    struct VisibleGraphic {
        Graphic* G;
        UIRect CanvasRect;
        float Alpha;
        // The element's own rectangle size, and how much one of its units spans on the canvas.
        glm::vec2 LocalSize;
        glm::vec2 Scale;
    };
    // The graphics that would be drawn now, in draw order (hidden, fully
    // transparent and clipped-away ones left out).
    std::vector<VisibleGraphic> VisibleGraphics();

    int OverlayOrder() const override { return SortingOrder; }
    void DrawOverlay(RenderDevice& device, const OverlayContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A graphic in draw order with everything needed to draw and hit it. 88 bytes.
    struct Element {
        Graphic* G;
        glm::mat3 ToCanvas;
        UIRect Local;
        float Alpha;
        bool Clipped;
        bool BlocksRaycasts;
        UIRect Clip;
    };
    void Gather();
    void Visit(SceneObject& obj, const glm::mat3& parentToCanvas, glm::vec2 parentSize, glm::vec2 parentPivot,
               float alpha, bool clipped, const UIRect& clip, bool blocks);

    FontAtlas* _font = nullptr;
    glm::ivec2 _screen{0};
    glm::ivec2 _drawable{0};
    bool _manualScreen = false;
    std::vector<Element> _elements;
    UIMesh _mesh;
    Graphics* _graphics = nullptr;
};

} // namespace Engine
