/*
 * Fires the hub's click signal whenever the button on the same object is clicked, from Awake until
 * OnDestroy drops the subscription.
 */
#include "presentation/ButtonClickSFX.h"

#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace Presentation {

ButtonClickSFX& ButtonClickSFX::Equip(Engine::SceneObject& button) {
    // Reusing the relay keeps one click from firing the signal twice.
    if (ButtonClickSFX* existing = button.GetComponent<ButtonClickSFX>()) return *existing;
    return button.AddComponent<ButtonClickSFX>();
}

void ButtonClickSFX::Awake() {
    if (Engine::Button* button = Object().GetComponent<Engine::Button>())
        _ltt.Add(button->OnClick.Subscribe([](Rx::Unit) { Core::Hub::PlayBtnClick.Fire(); }));
}

void ButtonClickSFX::OnDestroy() {
    _ltt.Dispose();
}

} // namespace Presentation
