#pragma once
// Base of everything the canvas draws. Color is the element's own colour;
// Tint is a second factor that selectables (buttons) drive for their states.
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIMesh.h"

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class FontAtlas;
class RectTransform;

// What a graphic needs to emit its geometry.
struct GraphicContext {
    UIMesh* Mesh = nullptr;
    FontAtlas* Font = nullptr;
    glm::mat3 ToCanvas{1.0f}; // element space to canvas space
    UIRect Local;             // the element's rectangle in its own space
    float Alpha = 1.0f;       // product of the enclosing canvas groups
    float TextScale = 1.0f;   // the canvas's text size (Canvas::TextScale)
};

class Graphic : public Behaviour {
public:
    glm::vec4 Color{1.0f};
    glm::vec4 Tint{1.0f};
    // Whether presses on this element are caught (and stop at it).
    bool RaycastTarget = true;

    // Colour with tint and group alpha applied.
    glm::vec4 FinalColor(float groupAlpha) const { return Color * Tint * glm::vec4(1, 1, 1, groupAlpha); }
    void SetAlpha(float a) { Color.a = a; }
    RectTransform* Rect() const;

    virtual void Populate(const GraphicContext& context) = 0;
};

} // namespace Engine
