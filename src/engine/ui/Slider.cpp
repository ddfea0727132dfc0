/*
 * Holds one number and mirrors it into the anchors of the fill and handle. Presses and drags both
 * go through FromPointer, which turns the pointer's place into a value for SetValue.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Slider::Clamp(float v) const {
    // std::clamp needs ordered bounds, and MinValue may be the larger one for a reversed slider.
    const float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    v = std::clamp(v, lo, hi);
    return WholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    const float span = MaxValue - MinValue;
    // The signed span also serves reversed ranges: from 10 to 0, a value of 7.5 gives -2.5 / -10 =
    // 0.25.
    return span == 0.0f ? 0.0f : std::clamp((_value - MinValue) / span, 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    const float next = Clamp(value);
    // Compared after clamping and rounding, so dragging within one whole step or beyond an end
    // notifies nobody.
    if (next == _value) return;
    _value = next;
    UpdateVisuals();
    OnValueChanged.OnNext(_value);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (FillRect) {
        FillRect->AnchorMin = {0.0f, FillRect->AnchorMin.y};
        FillRect->AnchorMax = {t, FillRect->AnchorMax.y};
    }
    if (HandleRect) {
        HandleRect->AnchorMin = {t, HandleRect->AnchorMin.y};
        HandleRect->AnchorMax = {t, HandleRect->AnchorMax.y};
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    if (!Interactable || !CanvasGroup::AllowsInteraction(Object())) return;
    const RectTransform* rt = Object().GetComponent<RectTransform>();
    if (!rt) return;
    const UIRect r = rt->LocalRect();
    if (r.Size.x <= 0.0f) return;
    const glm::vec2 local = rt->CanvasToLocal(e.CanvasPosition);
    // With Min.x -100 and width 200, a local x of 50 gives 0.75; on a range of 0 to 10 that is
    // 7.5, or 8 with WholeNumbers.
    const float t = std::clamp((local.x - r.Min.x) / r.Size.x, 0.0f, 1.0f);
    SetValue(MinValue + (MaxValue - MinValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    FromPointer(e);
}
void Slider::OnDrag(const PointerEventData& e) {
    FromPointer(e);
}

} // namespace Engine
