/*
 * Turns pointer and submit calls into a tint and a click signal: _pressed is set on down, cleared
 * on up or disable, and every click checks IsInteractable again instead of relying on that flag.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Button::Awake() {
    if (!TargetGraphic) TargetGraphic = Object().GetComponent<Graphic>();
    ApplyTint();
}

bool Button::IsInteractable() const {
    return Interactable && CanvasGroup::AllowsInteraction(Object());
}

void Button::ApplyTint() {
    if (!TargetGraphic) return;
    // Disabled wins over pressed, so a button locked in mid-press shows DisabledColor while
    // _pressed is still true.
    TargetGraphic->Tint = !IsInteractable() ? DisabledColor : (_pressed ? PressedColor : NormalColor);
}

void Button::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) OnClick.OnNext();
}

void Button::Submit() {
    if (IsActiveAndEnabled() && IsInteractable()) OnClick.OnNext();
}

void Button::OnDisable() {
    _pressed = false;
    ApplyTint();
}

} // namespace Engine
