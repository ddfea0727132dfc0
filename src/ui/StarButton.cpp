/*
 * A click flips the star between its two objects and then reports its index; the new state is
 * already set when the signal fires, so a listener can still overrule it through SetState.
 */
#include "ui/StarButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace UI {

void StarButton::Awake() {
    if (_button) _button->OnClick.Subscribe([this](Rx::Unit) { Press(); }).AddTo(_ltt);
}

void StarButton::OnDestroy() {
    _ltt.Dispose();
}

void StarButton::Init(int index, Rx::Subject<int>* onPressed) {
    _index = index;
    _onPressed = onPressed;
}

void StarButton::SetState(bool lit) {
    _state = lit;
    if (_enabledGO) _enabledGO->SetActive(lit);
    if (_disabledGO) _disabledGO->SetActive(!lit);
}

void StarButton::Press() {
    SetState(!_state);
    if (_onPressed) _onPressed->OnNext(_index);
}

} // namespace UI
