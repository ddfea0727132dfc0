#pragma once
// Covers the screen until the platform's start-up splash has gone, and
// _extraDelay seconds more, so the first frames of the game never flash
// half-built screens.
#include "core/IUpdatable.h"

#include "engine/scene/Behaviour.h"

namespace Engine {
class SceneObject;
}

namespace UI {

class SplashOverlayBlocker : public Engine::Behaviour, public Core::IUpdatable {
public:
    // ---- designer fields
    float _extraDelay = 0.35f;
    // The blocking overlay.
    Engine::SceneObject* _root = nullptr;

    void OnSystemUpdate(float deltaTime) override;
    bool Blocking() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _timer = 0.0f;
    bool _registered = false;
};

} // namespace UI
