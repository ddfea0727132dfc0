#pragma once
// Narrows the game camera's field of view while the skin screen is open and
// widens it back when it closes, over a fixed duration.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class CameraComponent;
}

namespace Presentation {

class SkinCamera : public Engine::Behaviour {
public:
    // ---- designer fields
    float _skinFOV = 24.0f;
    float _mainMenuFOV = 60.0f;
    // Seconds of one interpolation.
    float _duration = 1.0f;

    // Animates the field of view linearly from startFOV to targetFOV.
    void InterpolateFOVTo(float startFOV, float targetFOV);
    void StopInterpolation() { _interpolating = false; }
    bool IsInterpolating() const { return _interpolating; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    double Now() const;

    Engine::CameraComponent* _camera = nullptr;
    float _targetFOV = 0.0f;
    float _startFOV = 0.0f;
    double _startTime = 0.0;
    bool _interpolating = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace Presentation
