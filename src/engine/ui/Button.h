#pragma once
// A pressable element: tints its target graphic by state (normal, pressed,
// disabled) and reports clicks through OnClick while interactable.
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEvents.h"

#include <glm/vec4.hpp>

namespace Engine {

class Graphic;

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool Interactable = true;
    // The graphic tinted by state; the graphic on the same object when left empty.
    Graphic* TargetGraphic = nullptr;
    glm::vec4 NormalColor{1.0f};
    glm::vec4 PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Fired on each click while the button is interactable.
    Rx::Subject<Rx::Unit> OnClick;

    // Interactable, and no enclosing canvas group forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    // Pressed from the keyboard or a gamepad: a click without a pointer.
    void Submit();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;

private:
    void ApplyTint();
    bool _pressed = false;
};

} // namespace Engine
