#pragma once
// A fill bar that moves towards its target at a fixed rate (or jumps there).
#include "core/IUpdatable.h"
#include "engine/scene/BehaviourRef.h"

#include "engine/scene/Behaviour.h"

namespace Engine {
class Image;
}

namespace UI {

class ProgressBarUI : public Engine::Behaviour, public Core::IUpdatable {
public:
    ~ProgressBarUI() override;

    // ---- designer fields
    // Fill per second.
    float _fillSpeed = 1.0f;
    // Held by a reference that notices the image going first (the scene tears objects down in any order).
    Engine::BehaviourRef<Engine::Image> _progressBar;

    // Remembers target (0..1); instant sets the fill now, otherwise the fill
    // moves towards it every frame until it is there.
    void ProgressChanged(float target, bool isInstant);
    float Target() const { return _fillToValue; }
    float Fill() const;

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    void StopFilling();

    float _fillToValue = 0.0f;
    bool _filling = false;
};

} // namespace UI
