/*
 * Moves a keyboard focus between buttons and marks it with a ring. Each Process call first drops
 * the focus if the pointer went down or the focused button can no longer be reached; then Enter or
 * Space submits the button, while an arrow key collects the reachable buttons in reading order and
 * steps to a neighbour. Reachable asks the event system what a tap on the button's centre would
 * click, so keyboard and pointer agree on what is covered. The ring is a scene object held by id,
 * reused and moved between canvases as needed.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDump.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The nearest button at or above a graphic: the one a press on it reaches.
Button* OwningButton(SceneObject& obj) {
    for (Transform* t = &obj.GetTransform(); t; t = t->Parent())
        if (Button* b = t->Object().GetComponent<Button>()) return b;
    return nullptr;
}

// The canvas-space bounds of an element's rectangle.
UIRect CanvasBounds(const RectTransform& rt) {
    const UIRect local = rt.LocalRect();
    const glm::mat3 m = rt.LocalToCanvas();
    glm::vec2 lo(1e30f), hi(-1e30f);
    const glm::vec2 corners[4] = {local.Min, local.Min + glm::vec2(local.Size.x, 0.0f),
                                  local.Min + glm::vec2(0.0f, local.Size.y), local.Min + local.Size};
    for (const glm::vec2& c : corners) {
        const glm::vec3 p = m * glm::vec3(c, 1.0f);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return UIRect{lo, hi - lo};
}

} // namespace

FocusNavigator::FocusNavigator(Scene& scene) : _scene(scene) {}

FocusNavigator::FocusNavigator(AppLoop& loop, Scene& scene, int priority) : FocusNavigator(scene) {
    _loop = &loop;
    _handler = loop.AddHandler(
        FramePhase::Input,
        [this] {
            // Both are looked up on each run because either may be absent or replaced during the
            // navigator's life; without both, the frame is skipped.
            const Input* in = Input::Current();
            EventSystem* events = EventSystem::Current();
            if (in && events) Process(*in, *events);
        },
        priority);
}

FocusNavigator::~FocusNavigator() {
    if (_loop) _loop->RemoveHandler(_handler);
}

Button* FocusNavigator::Focused() const {
    // The id shows whether the button's object still exists, so a stale _focused pointer is not
    // handed out.
    if (!_focused || !_scene.Resolve(_focusedId)) return nullptr;
    return _focused;
}

// Fills rect and canvas along the way, so callers may use them only when it returns true.
bool FocusNavigator::Reachable(Button& b, EventSystem& events, UIRect& rect, Canvas*& canvas) const {
    if (!b.IsActiveAndEnabled() || !b.IsInteractable()) return false;
    const RectTransform* rt = b.Object().GetComponent<RectTransform>();
    canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    rect = CanvasBounds(*rt);
    // Only what a tap on its centre would press: nothing over it (a prompt's
    // cover), and on the screen.
    const glm::vec2 centre = rect.Min + rect.Size * 0.5f;
    const glm::vec2 size = canvas->Size();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > size.x || centre.y > size.y) return false;
    // Also fails when a child at the centre has a click handler of its own, since that child would
    // take the tap.
    return events.ClickTargetAt(canvas->CanvasToScreen(centre)) == &b;
}

void FocusNavigator::Collect(EventSystem& events) {
    _focusables.clear();
    for (Canvas* canvas : ActiveCanvases(_scene)) {
        // The loop needs the separate vector that VisibleGraphics returns: Reachable raycasts,
        // which makes the canvas clear and refill its own element list while this loop runs.
        for (const Canvas::VisibleGraphic& v : canvas->VisibleGraphics()) {
            Button* b = OwningButton(v.G->Object());
            // A button often owns several graphics, such as a background and a label, but may be
            // listed only once.
            if (!b || std::any_of(_focusables.begin(), _focusables.end(),
                                  [b](const Focusable& f) { return f.B == b; }))
                continue;
            Focusable f{b, nullptr, {}};
            if (Reachable(*b, events, f.Rect, f.C)) _focusables.push_back(f);
        }
    }
    // Reading order: rows by centre height, top first; a button whose centre
    // lies within half the row leader's height of it shares its row.
    std::stable_sort(_focusables.begin(), _focusables.end(), [](const Focusable& a, const Focusable& b) {
        return a.Rect.Min.y + a.Rect.Size.y * 0.5f > b.Rect.Min.y + b.Rect.Size.y * 0.5f;
    });
    // Rows are cut in a second pass because "close enough in height" is not transitive and would
    // not make a valid sort order.
    for (std::size_t row = 0; row < _focusables.size();) {
        const float y = _focusables[row].Rect.Min.y + _focusables[row].Rect.Size.y * 0.5f;
        // Distance is measured from the row's first button, so a row cannot drift downwards. A
        // leader centred at 500 with height 100 reaches 50: a centre at 460 joins, one at 450
        // starts a new row. The minimum of 1 lets buttons of zero height share a row when their
        // centres match.
        const float reach = std::max(_focusables[row].Rect.Size.y * 0.5f, 1.0f);
        std::size_t end = row + 1;
        while (end < _focusables.size() &&
               std::fabs(_focusables[end].Rect.Min.y + _focusables[end].Rect.Size.y * 0.5f - y) < reach)
            ++end;
        std::stable_sort(_focusables.begin() + static_cast<std::ptrdiff_t>(row),
                         _focusables.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Focusable& a, const Focusable& b) { return a.Rect.Min.x < b.Rect.Min.x; });
        row = end;
    }
}

void FocusNavigator::Process(const Input& in, EventSystem& events) {
    // Pointer users never see the focus.
    if (in.GetPointer().WentDown()) Focus(nullptr, nullptr);
    // While blocked, keys do nothing here, but the focus is kept and its ring still follows the
    // button.
    const bool blocked = events.Selected() != nullptr || in.TextInputActive() || (Suspended && Suspended());
    const bool forwards = in.KeyPressed(Key::Down) || in.KeyPressed(Key::Right);
    const bool backwards = in.KeyPressed(Key::Up) || in.KeyPressed(Key::Left);
    const bool press = in.KeyPressed(Key::Enter) || in.KeyPressed(Key::Space);

    Button* current = Focused();
    UIRect rect;
    Canvas* canvas = nullptr;
    // The focused button went away, was covered or switched off.
    if (current && !Reachable(*current, events, rect, canvas)) {
        Focus(nullptr, nullptr);
        current = nullptr;
    }
    if (blocked || !(forwards || backwards || press)) {
        if (current) PlaceRing(rect);
        return;
    }
    if (press) {
        if (current) current->Submit();
        // The press may have changed the interface (a screen opened): the ring
        // is placed again on the next frame, or goes with its button.
        return;
    }
    Collect(events);
    if (_focusables.empty()) return;
    const auto at = std::find_if(_focusables.begin(), _focusables.end(),
                                 [current](const Focusable& f) { return f.B == current; });
    const std::size_t n = _focusables.size();
    std::size_t next;
    // With no focus, current is null and matches no entry, so forwards starts at the first button
    // and backwards at the last.
    if (at == _focusables.end())
        next = forwards ? 0 : n - 1;
    else {
        const std::size_t i = static_cast<std::size_t>(at - _focusables.begin());
        // Both directions wrap around. Adding n before subtracting keeps the unsigned index from
        // going below zero: with n = 3 and i = 0, backwards gives (0 + 3 - 1) % 3 = 2.
        next = forwards ? (i + 1) % n : (i + n - 1) % n;
    }
    Focus(_focusables[next].B, _focusables[next].C);
    PlaceRing(_focusables[next].Rect);
}

// A non-null b needs a non-null c, because the ring is attached to that canvas.
void FocusNavigator::Focus(Button* b, Canvas* c) {
    _focused = b;
    _focusedId = b ? b->Object().Id() : ObjectId{};
    if (!b) {
        HideRing();
        return;
    }
    // The ring lives on the focused button's canvas, drawn above everything on it.
    SceneObject* ring = _scene.Resolve(_ringId);
    if (!ring) {
        ring = &_scene.CreateObject("FocusRing", &c->Object());
        _ringId = ring->Id();
        auto& rt = ring->AddComponent<RectTransform>();
        // Anchored at the canvas origin, so PlaceRing can use canvas coordinates directly as
        // AnchoredPosition.
        rt.AnchorAt({0.0f, 0.0f});
        // The creation order must match the anchors table in PlaceRing, which finds each bar by
        // its child index.
        const char* names[4] = {"Top", "Bottom", "Left", "Right"};
        for (const char* name : names) {
            SceneObject& side = _scene.CreateObject(name, ring);
            side.AddComponent<RectTransform>();
            auto& img = side.AddComponent<Image>();
            img.Color = RingColor;
            // The ring lies above everything on its canvas, so its bars would otherwise take
            // presses meant for neighbouring buttons and make them fail Reachable.
            img.RaycastTarget = false;
        }
    }
    if (ring->GetTransform().Parent() != &c->Object().GetTransform() ||
        ring->GetTransform().SiblingIndex() + 1 != c->Object().ChildCount()) {
        // Detaching first makes the second call add the ring as the last child, even if it was
        // already on this canvas; later siblings are drawn on top.
        ring->GetTransform().SetParent(nullptr, false);
        ring->GetTransform().SetParent(&c->Object().GetTransform(), false);
    }
    ring->SetActive(true);
}

void FocusNavigator::PlaceRing(const UIRect& rect) {
    SceneObject* ring = _scene.Resolve(_ringId);
    if (!ring) return;
    auto* rt = ring->GetComponent<RectTransform>();
    // Grows the rectangle by margin and thickness on each side. With a margin of 6 and a thickness
    // of 4, a button from 100 to 300 gets a ring from 90 to 310.
    const glm::vec2 min = rect.Min - glm::vec2(RingMargin + RingThickness);
    const glm::vec2 size = rect.Size + glm::vec2(2.0f * (RingMargin + RingThickness));
    rt->AnchoredPosition = min;
    rt->SizeDelta = size;
    // Top, bottom, left, right: bars along the ring's edges.
    const glm::vec2 anchors[4][2] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    for (std::size_t i = 0; i < 4 && i < ring->ChildCount(); ++i) {
        auto* side = ring->Child(i).GetComponent<RectTransform>();
        side->AnchorMin = anchors[i][0];
        side->AnchorMax = anchors[i][1];
        // Using the lower anchor as pivot makes each bar grow inwards from its edge: the top bar
        // hangs down and the right bar extends left, which leaves RingMargin free around the
        // button.
        side->Pivot = anchors[i][0];
        side->AnchoredPosition = glm::vec2(0.0f);
        side->SizeDelta = i < 2 ? glm::vec2(0.0f, RingThickness) : glm::vec2(RingThickness, 0.0f);
    }
}

void FocusNavigator::HideRing() {
    // The ring is only deactivated, so the next Focus call can reuse it instead of building its
    // bars again.
    if (SceneObject* ring = _scene.Resolve(_ringId)) ring->SetActive(false);
}

} // namespace Engine
