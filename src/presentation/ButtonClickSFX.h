#pragma once
// The click relay of a button: its clicks ask the sound system for the click sound.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class SceneObject;
}

namespace Presentation {

class ButtonClickSFX : public Engine::Behaviour {
public:
    // Gives a button's object its relay (once).
    static ButtonClickSFX& Equip(Engine::SceneObject& button);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Rx::CompositeDisposable _ltt;
};

} // namespace Presentation
