/*
 * Builds a ring and a disc once in Awake, then copies the joystick's visibility and positions onto
 * them in each LateUpdate. Bind guards every update, and nothing is drawn until both a canvas and
 * a joystick are found.
 */
#include "ui/JoystickView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "harvesters/JoystickUI.h"

namespace UI {

void JoystickView::Awake() {
    Engine::Scene& scene = GetScene();
    _base = &scene.CreateObject("JoystickBase", &Object());
    auto& baseRect = _base->AddComponent<Engine::RectTransform>();
    // Anchored to the bottom left corner, the origin the joystick measures from, so BasePosition()
    // can be used as it is.
    baseRect.AnchorAt({0.0f, 0.0f});
    baseRect.Pivot = {0.5f, 0.5f};
    auto& ring = _base->AddComponent<Engine::Image>();
    ring.Shape = Engine::ImageShape::Ring;
    ring.RingThickness = _ringThickness;
    ring.Color = _baseColor;
    ring.RaycastTarget = false;

    // As a child of the base, anchored at its centre, the handle takes its position as an offset
    // from there and is hidden along with it.
    _handle = &scene.CreateObject("JoystickHandle", _base);
    auto& handleRect = _handle->AddComponent<Engine::RectTransform>();
    handleRect.AnchorAt({0.5f, 0.5f});
    handleRect.SizeDelta = glm::vec2(_handleRadius * 2.0f);
    auto& disc = _handle->AddComponent<Engine::Image>();
    disc.Shape = Engine::ImageShape::Ellipse;
    disc.Color = _handleColor;
    disc.RaycastTarget = false;
    _base->SetActive(false);
}

// Keeps what it has found and searches again on later frames only for what is still missing; a
// joystick set by the designer is not searched for.
bool JoystickView::Bind() {
    if (!_canvas) _canvas = Object().GetComponent<Engine::Canvas>();
    if (!_joystick) {
        for (Engine::SceneObject* root : GetScene().Roots())
            if ((_joystick = root->GetComponentInChildren<Harvesters::JoystickUI>(true))) break;
    }
    return _joystick && _canvas;
}

void JoystickView::LateUpdate() {
    if (!Bind()) return;
    // The joystick works in canvas units placed from the screen's bottom left.
    const float scale = _canvas->ScaleFactor();
    // Passed on even while the joystick is hidden, so the scale is already in place when it
    // appears.
    _joystick->_canvasScale = scale;
    _joystick->_boundToRectOrigin = glm::vec2(0.0f);

    const bool shown = _joystick->BaseVisible();
    if (_base->ActiveSelf() != shown) _base->SetActive(shown);
    if (!shown) return;
    auto* baseRect = _base->GetComponent<Engine::RectTransform>();
    baseRect->AnchoredPosition = _joystick->BasePosition();
    // A handle centred _maxRadius away still fits inside the outer edge: radii 100 and 60 give a
    // ring 320 across.
    baseRect->SizeDelta = glm::vec2((_joystick->_maxRadius + _handleRadius) * 2.0f);
    _handle->GetComponent<Engine::RectTransform>()->AnchoredPosition = _joystick->HandlePosition();
}

} // namespace UI
