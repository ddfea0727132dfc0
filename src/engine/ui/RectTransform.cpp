/*
 * Works out element rectangles and matrices from anchors, pivot and size delta. Resolve and
 * LocalToParent do the arithmetic for one level; Size and LocalToCanvas apply it by recursing
 * through ParentRect until they reach the canvas. The point queries then invert the resulting
 * matrix. Nothing is cached, so a changed field or ancestor shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Engine {

// Pivot stays as it was: with no offset and no size delta the rectangle matches the parent's for
// every pivot.
void RectTransform::Stretch() {
    AnchorMin = {0.0f, 0.0f};
    AnchorMax = {1.0f, 1.0f};
    SizeDelta = {0.0f, 0.0f};
    AnchoredPosition = {0.0f, 0.0f};
}

// Both anchors coincide, so the size becomes SizeDelta alone. AnchoredPosition is kept as an
// offset from the chosen point.
void RectTransform::AnchorAt(glm::vec2 p) {
    AnchorMin = AnchorMax = Pivot = p;
}

// Parent space has its origin at the parent's pivot, hence the negative parentMin. For a parent
// 200 wide with pivot 0.5, anchors 0 and 1, SizeDelta -20 and own pivot 0.5, the anchors lie at
// -100 and 100, the size is 180 and the pivot lands at 0.
void RectTransform::Resolve(glm::vec2 parentSize, glm::vec2 parentPivot, glm::vec2& pivotPosition,
                            glm::vec2& size) const {
    const glm::vec2 parentMin = -parentPivot * parentSize;
    const glm::vec2 a0 = parentMin + AnchorMin * parentSize;
    const glm::vec2 a1 = parentMin + AnchorMax * parentSize;
    size = (a1 - a0) + SizeDelta;
    pivotPosition = a0 + (a1 - a0) * Pivot + AnchoredPosition;
}

glm::mat3 RectTransform::LocalToParent(glm::vec2 pivotPosition) const {
    const Transform& t = GetTransform();
    const glm::vec3 s = t.LocalScale();
    // The turn of the local x axis in the xy plane.
    const glm::vec3 x = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(x.y, x.x);
    const float c = std::cos(angle), sn = std::sin(angle);
    // Columns: rotated and scaled axes, then the translation.
    return glm::mat3(glm::vec3(c * s.x, sn * s.x, 0.0f), glm::vec3(-sn * s.y, c * s.y, 0.0f),
                     glm::vec3(pivotPosition, 1.0f));
}

// The canvas test comes first, so a canvas object with its own RectTransform still ends the walk.
// Ancestors without a RectTransform are skipped, and their scale and turn have no effect.
RectTransform* RectTransform::ParentRect() const {
    for (SceneObject* p = Object().Parent(); p; p = p->Parent()) {
        if (p->GetComponent<Canvas>()) return nullptr;
        if (auto* r = p->GetComponent<RectTransform>()) return r;
    }
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (SceneObject* p = &Object(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}

glm::vec2 RectTransform::Size() const {
    glm::vec2 pivot, size;
    // The canvas's own rectangle is the whole canvas.
    if (const Canvas* own = Object().GetComponent<Canvas>()) return own->Size();
    // Without a canvas the parent size is zero, which leaves just SizeDelta.
    if (RectTransform* parent = ParentRect()) {
        Resolve(parent->Size(), parent->Pivot, pivot, size);
    } else {
        const Canvas* c = GetCanvas();
        Resolve(c ? c->Size() : glm::vec2(0.0f), glm::vec2(0.0f), pivot, size);
    }
    return size;
}

UIRect RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    return {-Pivot * size, size};
}

glm::mat3 RectTransform::LocalToCanvas() const {
    glm::vec2 pivot, size;
    if (const Canvas* own = Object().GetComponent<Canvas>()) {
        glm::mat3 m(1.0f);
        // Own space starts at the pivot and canvas space at the bottom-left corner, so the shift
        // between them is the pivot's distance from that corner.
        m[2] = glm::vec3(Pivot * own->Size(), 1.0f);
        return m;
    }
    if (RectTransform* parent = ParentRect()) {
        Resolve(parent->Size(), parent->Pivot, pivot, size);
        // The parent's matrix stands on the left because it must act last: own space to parent
        // space, then on to the canvas.
        return parent->LocalToCanvas() * LocalToParent(pivot);
    }
    // Directly under the canvas: the canvas space has its origin at the bottom left.
    const Canvas* c = GetCanvas();
    Resolve(c ? c->Size() : glm::vec2(0.0f), glm::vec2(0.0f), pivot, size);
    return LocalToParent(pivot);
}

glm::vec2 RectTransform::CanvasPosition() const {
    return glm::vec2(LocalToCanvas()[2]);
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 p) const {
    // The inverse exists only while the x and y scales up the chain are non-zero.
    const glm::vec3 l = glm::inverse(LocalToCanvas()) * glm::vec3(p, 1.0f);
    return {l.x, l.y};
}

// Testing in own space respects the turn and scale of the element, where a box in canvas space
// would take in extra corners.
bool RectTransform::ContainsCanvasPoint(glm::vec2 p) const {
    return LocalRect().Contains(CanvasToLocal(p));
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    const Canvas* c = GetCanvas();
    if (!c) return false;
    local = CanvasToLocal(c->ScreenToCanvas(screen));
    return true;
}

} // namespace Engine
