#pragma once
// Covers the game while an advert is on screen and pauses it meanwhile.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class SceneObject;
class Text;
} // namespace Engine

namespace Monetization {

class AdsBlocker : public Engine::Behaviour {
public:
    Engine::SceneObject* _root = nullptr; // the blocking overlay
    Engine::Text* _text = nullptr;
    bool Showing() const { return _showing; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(bool show);

    bool _showing = false;
    Rx::CompositeDisposable _subscriptions;
};

} // namespace Monetization
