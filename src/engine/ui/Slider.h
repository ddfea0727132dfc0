#pragma once
// A horizontal value picker: pressing or dragging along the element sets the
// value; the fill rectangle spans from the left to the value and the handle
// sits at it (both by anchors, so they follow any size).
#include "engine/rx/Subject.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class RectTransform;

class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    bool Interactable = true;
    RectTransform* FillRect = nullptr;
    RectTransform* HandleRect = nullptr;

    float Value() const { return _value; }
    // Sets the value (clamped, rounded for whole numbers); fires OnValueChanged when it changes.
    void SetValue(float value);
    // Sets the value without firing OnValueChanged.
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;

    Rx::Subject<float> OnValueChanged;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

protected:
    void Awake() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void FromPointer(const PointerEventData& e);
    void UpdateVisuals();
    float _value = 0.0f;
};

} // namespace Engine
