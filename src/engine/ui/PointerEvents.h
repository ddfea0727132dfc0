#pragma once
// Pointer events of the interface. A component receives an event by
// implementing the handler interface; the event system looks for a handler on
// the element hit and then up its ancestors.
#include "engine/input/Pointer.h"

#include <glm/vec2.hpp>

namespace Engine {

class Canvas;

struct PointerEventData {
    glm::vec2 Position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 PressPosition{0.0f};  // where the press began
    glm::vec2 Delta{0.0f};          // screen pixels since the previous event
    glm::vec2 CanvasPosition{0.0f}; // Position in the canvas's units
    PointerSource Source = PointerSource::None;
    bool Dragging = false;
    Canvas* EventCanvas = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// A press and release on the same element (not broken off by dragging something else).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// The element lost the selection (a press elsewhere): input fields end editing.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace Engine
