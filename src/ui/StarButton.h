#pragma once
// One star of the rate-us prompt: lit or dim; a click flips it and tells the
// prompt which star it is through the signal the stars share.
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Button;
class SceneObject;
} // namespace Engine

namespace UI {

class StarButton : public Engine::Behaviour {
public:
    Engine::SceneObject* _enabledGO = nullptr;
    Engine::SceneObject* _disabledGO = nullptr;
    Engine::Button* _button = nullptr;

    // Its place among the stars (0 to 4) and the signal shared by all of them.
    void Init(int index, Rx::Subject<int>* onPressed);
    void SetState(bool lit);
    bool State() const { return _state; }
    int Index() const { return _index; }
    // What a click does.
    void Press();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _index = 0;
    Rx::Subject<int>* _onPressed = nullptr;
    bool _state = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
