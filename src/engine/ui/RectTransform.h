#pragma once
// Placement of an interface element inside its parent's rectangle, as
// anchors (fractions of the parent), a pivot (fraction of itself), a position
// of the pivot relative to the anchors, and a size added to the anchor span.
// The object's Transform adds scale and a turn about the pivot (for tweens);
// its local position is not used. Units are canvas units, y up.
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIMesh.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace Engine {

class Canvas;

class RectTransform : public Behaviour {
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 SizeDelta{100.0f, 100.0f};

    // Anchors at the parent's corners and no size delta: fills the parent.
    void Stretch();
    // Sets anchors and pivot to one point of the parent (0..1 each).
    void AnchorAt(glm::vec2 anchorAndPivot);

    // Size of the rectangle (anchor span plus SizeDelta), computed now.
    glm::vec2 Size() const;
    // The rectangle in its own space: the pivot is the origin.
    UIRect LocalRect() const;
    // Maps own space to canvas space (position, scale and turn of every ancestor).
    glm::mat3 LocalToCanvas() const;
    // Where the pivot is in canvas space.
    glm::vec2 CanvasPosition() const;
    // Canvas point to own space.
    glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
    bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;
    // Screen pixels (bottom-left origin) to own space; false without a canvas.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;

    // The canvas this element belongs to (nearest ancestor with one), or nullptr.
    Canvas* GetCanvas() const;
    // The nearest ancestor's rectangle transform, or nullptr below the canvas.
    RectTransform* ParentRect() const;

    // The element's rectangle inside a parent rectangle of the given size and
    // pivot, as (pivot position in parent space, size). Used by the layout pass.
    void Resolve(glm::vec2 parentSize, glm::vec2 parentPivot, glm::vec2& pivotPosition,
                 glm::vec2& size) const;
    // Own space to parent space for a resolved pivot position.
    glm::mat3 LocalToParent(glm::vec2 pivotPosition) const;
};

} // namespace Engine
