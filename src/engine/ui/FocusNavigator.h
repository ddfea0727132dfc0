#pragma once
// Menus without a pointer: the arrow keys (and a gamepad's d-pad) move a
// focus over the buttons a tap could press now, in reading order (rows top
// to bottom, each left to right; Down and Right go forwards, Up and Left
// back, wrapping round), and Enter, Space or the gamepad's A press the
// focused one. A ring drawn over the focused button shows where the focus
// is; a pointer press hides it, and so does the button going away. Keys are
// left alone while an element is selected (an input field is being edited)
// and while Suspended says so (the keys steer in play). Runs in the Input
// phase after the event system.
#include "engine/app/AppLoop.h"
#include "engine/scene/ObjectId.h"
#include "engine/ui/UIMesh.h"

#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace Engine {

class Button;
class Canvas;
class EventSystem;
class Input;
class Scene;
class SceneObject;

class FocusNavigator {
public:
    // Not hooked to a loop: call Process yourself (tests).
    explicit FocusNavigator(Scene& scene);
    // Processes Input::Current() in the Input phase at this priority.
    FocusNavigator(AppLoop& loop, Scene& scene, int priority = 110);
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // True while keys must not move the focus or press buttons.
    std::function<bool()> Suspended;
    // Width of the ring and its gap round the button, canvas units.
    float RingThickness = 8.0f;
    float RingMargin = 6.0f;
    glm::vec4 RingColor{1.0f, 0.83f, 0.27f, 1.0f};

    // One frame: this frame's keys and pointer of input, buttons hit-tested through events.
    void Process(const Input& input, EventSystem& events);
    // The focused button, or nullptr.
    Button* Focused() const;

private:
    // A button a key could reach now, with its rectangle in its canvas. 32 bytes.
    struct Focusable {
        Button* B;
        Canvas* C;
        UIRect Rect;
    };
    void Collect(EventSystem& events);
    bool Reachable(Button& b, EventSystem& events, UIRect& rect, Canvas*& canvas) const;
    void Focus(Button* b, Canvas* c);
    void PlaceRing(const UIRect& rect);
    void HideRing();

    Scene& _scene;
    AppLoop* _loop = nullptr;
    PhaseHandlerId _handler = 0;
    std::vector<Focusable> _focusables;
    Button* _focused = nullptr;
    ObjectId _focusedId;
    ObjectId _ringId;
};

} // namespace Engine
