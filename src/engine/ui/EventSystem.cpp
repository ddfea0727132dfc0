/*
 * Turns pointer events into calls on interface components. Process sends each event to Down, Move
 * or Up: Down finds the graphic under the pointer and picks the down, click and drag handlers for
 * the whole press, and Move and Up work with those stored targets. Because interface objects can
 * be destroyed between events, a target keeps its object's id and scene and is looked up again
 * through Get. The selected component is tracked apart from the press and lasts until a press
 * elsewhere or another SetSelected call.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {

namespace {
EventSystem* g_current = nullptr;

// The first live component implementing I on obj or its ancestors, up to the canvas.
template <class I> Behaviour* FindHandler(SceneObject* obj) {
    // The canvas object itself is still searched, since the break comes after its components are
    // checked. A disabled handler is passed over and the search goes on upwards, so an enabled one
    // on an ancestor can take the event.
    for (SceneObject* o = obj; o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}
} // namespace

Behaviour* EventSystem::Target::Get() const {
    // Ask the scene, never the pointer: components live as long as their object.
    if (!Ptr || !Owner) return nullptr;
    return Owner->Resolve(Id) ? Ptr : nullptr;
}

void EventSystem::Target::Set(Behaviour* b) {
    Ptr = b;
    Id = b ? b->Object().Id() : ObjectId{};
    Owner = b ? &b->GetScene() : nullptr;
}

EventSystem::EventSystem() {
    // The first instance stays current; one built while it lives works through direct Process
    // calls but is not returned by Current.
    if (!g_current) g_current = this;
}

EventSystem::EventSystem(AppLoop& loop, int priority) : EventSystem() {
    _loop = &loop;
    // The callback captures this, so the destructor has to remove it, and the loop must outlive
    // the event system.
    _handler = loop.AddHandler(
        FramePhase::Input,
        [this] {
            if (const Input* in = Input::Current()) Process(in->GetPointer());
        },
        priority);
}

EventSystem::~EventSystem() {
    if (_loop) _loop->RemoveHandler(_handler);
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::Current() {
    return g_current;
}

void EventSystem::AddCanvas(Canvas* canvas) {
    if (canvas && std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end())
        _canvases.push_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
    // The rest of a running press then has no canvas, and Data reports the screen position as
    // CanvasPosition.
    if (_pressCanvas == canvas) _pressCanvas = nullptr;
}

Graphic* EventSystem::Hit(glm::vec2 screen, Canvas*& canvas) {
    // Highest sorting order first; ties by registration order.
    Canvas* best = nullptr;
    Graphic* hit = nullptr;
    int bestOrder = 0;
    for (Canvas* c : _canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        // Skips the raycast for a canvas that cannot beat the current hit. With orders 0, 5, 5 and
        // a hit on each, the first 5 replaces 0 and the second 5 is skipped. A canvas that is
        // missed never becomes best, so lower ones still get their turn.
        if (best && c->SortingOrder <= bestOrder) continue;
        if (Graphic* g = c->Raycast(c->ScreenToCanvas(screen))) {
            best = c;
            hit = g;
            bestOrder = c->SortingOrder;
        }
    }
    canvas = best;
    return hit;
}

bool EventSystem::IsPointerOverInterface(glm::vec2 screen) {
    Canvas* c = nullptr;
    return Hit(screen, c) != nullptr;
}

Behaviour* EventSystem::ClickTargetAt(glm::vec2 screen) {
    Canvas* c = nullptr;
    Graphic* hit = Hit(screen, c);
    return hit ? FindHandler<IPointerClickHandler>(&hit->Object()) : nullptr;
}

PointerEventData EventSystem::Data(const PointerEvent& e, Canvas* canvas) const {
    PointerEventData d;
    d.Position = e.Position;
    d.PressPosition = _pressPosition;
    d.Delta = e.Position - _lastPosition;
    d.Source = e.Source;
    d.Dragging = _dragging;
    d.EventCanvas = canvas;
    d.CanvasPosition = canvas ? canvas->ScreenToCanvas(e.Position) : e.Position;
    return d;
}

void EventSystem::Process(const Pointer& pointer) {
    for (const PointerEvent& e : pointer.Events())
        Process(e);
}

void EventSystem::Process(const PointerEvent& e) {
    switch (e.Phase) {
    case PointerPhase::Down:
        Down(e);
        break;
    case PointerPhase::Move:
        Move(e);
        break;
    case PointerPhase::Up:
        Up(e);
        break;
    }
    // Updated after the dispatch because Data needs the previous position to compute Delta.
    _lastPosition = e.Position;
}

void EventSystem::Down(const PointerEvent& e) {
    _pressed = true;
    _dragging = false;
    _pressPosition = _lastPosition = e.Position;
    Canvas* canvas = nullptr;
    Graphic* hit = Hit(e.Position, canvas);
    _pressOnInterface = hit != nullptr;
    _pressCanvas = canvas;
    SceneObject* obj = hit ? &hit->Object() : nullptr;
    // The three searches are independent, so a button can take the press and click while an
    // ancestor takes the drag.
    Behaviour* down = obj ? FindHandler<IPointerDownHandler>(obj) : nullptr;
    Behaviour* click = obj ? FindHandler<IPointerClickHandler>(obj) : nullptr;
    Behaviour* drag = obj ? FindHandler<IDragHandler>(obj) : nullptr;
    _downHandler.Set(down);
    _clickHandler.Set(click);
    _dragHandler.Set(drag);

    // A press anywhere else ends the selection (an input field stops editing).
    Behaviour* selected = _selected.Get();
    if (selected && (!obj || !obj->GetTransform().IsChildOf(selected->Object().GetTransform())))
        SetSelected(nullptr);

    if (down) dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(Data(e, canvas));
}

void EventSystem::Move(const PointerEvent& e) {
    if (!_pressed) return;
    Behaviour* drag = _dragHandler.Get();
    if (!drag) return;
    const PointerEventData d0 = Data(e, _pressCanvas);
    if (!_dragging) {
        const glm::vec2 moved = e.Position - _pressPosition;
        // Compares squared lengths to avoid a root. With the threshold at 10, a move of (6, 8)
        // gives 100 and starts the drag, while (6, 7) gives 85 and does not. Once started, the
        // drag goes on even if the pointer returns to the press point.
        if (moved.x * moved.x + moved.y * moved.y < DragThreshold * DragThreshold) return;
        _dragging = true;
        PointerEventData begin = d0;
        begin.Dragging = true;
        // Begin, drag and end all go to the element that handles dragging.
        if (auto* b = dynamic_cast<IBeginDragHandler*>(drag)) b->OnBeginDrag(begin);
        drag = _dragHandler.Get(); // the begin handler may have destroyed it
        if (!drag) return;
    }
    // Built again because d0 was made before _dragging was set, so on the first drag event it
    // still says Dragging is false.
    PointerEventData d = Data(e, _pressCanvas);
    dynamic_cast<IDragHandler*>(drag)->OnDrag(d);
}

void EventSystem::Up(const PointerEvent& e) {
    if (!_pressed) return;
    _pressed = false;
    // Taken while _dragging still holds its value, so the up, click and end-drag handlers all see
    // whether this press was a drag.
    const PointerEventData d = Data(e, _pressCanvas);
    if (Behaviour* down = _downHandler.Get())
        if (auto* up = dynamic_cast<IPointerUpHandler*>(down)) up->OnPointerUp(d);
    // A click needs the release over the same element, and no drag of something else in between.
    Behaviour* click = _clickHandler.Get();
    // A cancelled release suppresses only the click; the up and end-drag calls still go out, so
    // handlers can leave their pressed or dragging state.
    if (click && click->IsActiveAndEnabled() && !e.Cancelled) {
        Canvas* canvas = nullptr;
        Graphic* hit = Hit(e.Position, canvas);
        Behaviour* under = hit ? FindHandler<IPointerClickHandler>(&hit->Object()) : nullptr;
        // A drag taken by the click handler itself still allows the click, but one taken by
        // another component, such as an ancestor, cancels it.
        const bool draggedOther = _dragging && _dragHandler.Get() != click;
        if (under == click && !draggedOther) dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(d);
    }
    if (_dragging) {
        if (Behaviour* drag = _dragHandler.Get())
            if (auto* end = dynamic_cast<IEndDragHandler*>(drag)) end->OnEndDrag(d);
    }
    _dragging = false;
    _downHandler.Set(nullptr);
    _clickHandler.Set(nullptr);
    _dragHandler.Set(nullptr);
}

Behaviour* EventSystem::Selected() const {
    return _selected.Get();
}

void EventSystem::SetSelected(Behaviour* b) {
    Behaviour* old = _selected.Get();
    if (old == b) return;
    // Stored before OnDeselect runs, so a handler that asks for Selected already sees the new
    // element.
    _selected.Set(b);
    if (old)
        if (auto* h = dynamic_cast<IDeselectHandler*>(old)) h->OnDeselect();
}

} // namespace Engine
