#pragma once
// Routes the primary pointer to interface elements: a press goes to the
// topmost element under it on the highest canvas, then to the first handler
// up that element's ancestors. Tracks the press to deliver up, click and
// drag events, and the selected element (input fields). Runs in the Input
// phase after the platform poll, or by hand with Process.
#include "engine/app/AppLoop.h"
#include "engine/input/Pointer.h"
#include "engine/scene/ObjectId.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace Engine {

class Behaviour;
class Canvas;
class Graphic;
class Scene;

class EventSystem {
public:
    // Not hooked to a loop: call Process yourself (tests, custom loops).
    EventSystem();
    // Processes Input::Current()'s pointer in the Input phase at this priority
    // (after the platform poll, which runs at a lower one).
    explicit EventSystem(AppLoop& loop, int priority = 100);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running application (first live one).
    static EventSystem* Current();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // Handles this frame's pointer events in order.
    void Process(const Pointer& pointer);
    void Process(const PointerEvent& event);

    // Movement (screen pixels) before a press turns into a drag.
    float DragThreshold = 10.0f;

    // The current press (or the last one, once released) landed on an
    // interface element: game input can ignore it.
    bool PressOnInterface() const { return _pressOnInterface; }
    // An element is under the pointer now.
    bool IsPointerOverInterface(glm::vec2 screen);
    // The element a press and release at a screen point would click, or nullptr.
    Behaviour* ClickTargetAt(glm::vec2 screen);

    Behaviour* Selected() const;
    // Selects an element (nullptr clears); the previous one gets OnDeselect.
    void SetSelected(Behaviour* behaviour);

private:
    // A behaviour held across frames: checked against its scene before use.
    struct Target {
        Behaviour* Ptr = nullptr;
        ObjectId Id;
        Scene* Owner = nullptr;
        Behaviour* Get() const;
        void Set(Behaviour* b);
    };
    Graphic* Hit(glm::vec2 screen, Canvas*& canvas);
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e);
    PointerEventData Data(const PointerEvent& e, Canvas* canvas) const;

    std::vector<Canvas*> _canvases;
    AppLoop* _loop = nullptr;
    PhaseHandlerId _handler = 0;

    bool _pressed = false;
    bool _dragging = false;
    bool _pressOnInterface = false;
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    Canvas* _pressCanvas = nullptr;
    Target _downHandler;  // got OnPointerDown, gets OnPointerUp
    Target _clickHandler; // gets OnPointerClick if the release is on it
    Target _dragHandler;
    Target _selected;
};

} // namespace Engine
