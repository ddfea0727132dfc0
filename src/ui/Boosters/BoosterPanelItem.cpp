/*
 * Drives one icon of the active-booster column: its glyph, time ring, colours and the animation
 * that shows or hides its badge. _state holds the wanted visibility; MoveToActiveState animates
 * towards it and ForceToActiveState jumps there. Both hook the tweener first, so the badge is
 * switched off when a shrink ends.
 */
#include "ui/Boosters/BoosterPanelItem.h"

#include "boosters/BoosterBaseData.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "util/ABTweener.h"

namespace UI {

void BoosterPanelItem::Awake() {
    HookTweener();
}

void BoosterPanelItem::HookTweener() {
    // The panel may drive the item before its object first wakes (a HUD not shown yet).
    if (_hooked || !_showTweener) return;
    // Set once, so that calls from Awake and from the panel together leave a single subscription.
    _hooked = true;
    // Shown again as soon as it starts growing; off once it has shrunk away.
    _showTweener->OnAReached()
        .Subscribe([this](bool) {
            if (_badge) _badge->SetActive(false);
        })
        .AddTo(_ltt);
}

void BoosterPanelItem::OnDestroy() {
    _ltt.Dispose();
}

glm::vec3 BoosterPanelItem::LocalPosition() const {
    return _transform ? glm::vec3(_transform->AnchoredPosition, 0.0f) : glm::vec3(0.0f);
}

bool BoosterPanelItem::PerformingScaleAnimation() const {
    return _showTweener && _showTweener->IsAnimating();
}

void BoosterPanelItem::SetData(const Boosters::BoosterBaseData& data, const BoosterIconLook& icon) {
    // Kept as a pointer, so the definition must outlive the item.
    _data = &data;
    _id = data.Id();
    if (_icon) _icon->SetText(icon.Glyph);
    SetProgressBar(0.0f);
}

void BoosterPanelItem::SetProgressBar(float p) {
    if (_fillBar) _fillBar->FillAmount = p;
    // Called every frame, so the ring's object is switched only when crossing between zero and
    // above.
    if (_fillBarGO && _fillBarGO->ActiveSelf() != (p > 0.0f)) _fillBarGO->SetActive(p > 0.0f);
}

void BoosterPanelItem::SetActiveColor(bool active) {
    if (_icon) _icon->Color = active ? _activeColor : glm::vec4(1.0f);
}

void BoosterPanelItem::MoveToActiveState(bool state) {
    // The panel repeats its request each frame; without this check the tween would be started over
    // and over.
    if (_state == state) return;
    HookTweener();
    _state = state;
    if (!_showTweener) {
        if (_badge) _badge->SetActive(state);
        return;
    }
    if (state) {
        // The last shrink switched the badge off, so it must be on again before it grows.
        if (_badge) _badge->SetActive(true);
        _showTweener->DoB();
    } else {
        _showTweener->DoA();
    }
}

void BoosterPanelItem::ForceToActiveState(bool state) {
    HookTweener();
    _state = state;
    // Set directly, so the badge is right even without a tweener.
    if (_badge) _badge->SetActive(state);
    if (!_showTweener) return;
    if (state)
        _showTweener->ForceB();
    else
        _showTweener->ForceA();
}

void BoosterPanelItem::SetUsabilityState(bool usable) {
    if (_background) _background->Color = usable ? _activeBackground : _inActiveBackground;
}

void BoosterPanelItem::SetLocalPosition(const glm::vec3& position) {
    if (_transform) _transform->AnchoredPosition = glm::vec2(position);
}

} // namespace UI
