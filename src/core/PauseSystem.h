#pragma once
// Turns the hub's pause channel into the update dispatch's time multiplier:
// 0 while paused, 1 otherwise. Callbacks keep running while paused, with a
// time step of 0. A scene behaviour next to the game manager; it has no
// per-frame work.
#include "engine/rx/Subscription.h"
#include "engine/scene/Behaviour.h"

namespace Core {

class UpdateSystem;

class PauseSystem : public Engine::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The default world's update dispatch, taken at creation.
    UpdateSystem* _updateSystem = nullptr;
    Rx::Subscription _sub;
};

} // namespace Core
