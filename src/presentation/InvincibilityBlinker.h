#pragma once
// The blink of a revived harvester while it cannot be hit: its alpha fades
// between a low and a full value in _invincibilityCycles half-cycles that
// together last exactly the invincibility time, and ends fully opaque.
#include "core/IUpdatable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <functional>

namespace Harvesters {
class HarvesterMachine;
}

namespace Presentation {

class InvincibilityBlinker : public Engine::Behaviour, public Core::IUpdatable {
public:
    // ---- designer fields
    int _invincibilityCycles = 3;
    float _invMinAlpha = 0.3f;
    float _invMaxAlpha = 1.0f;

    // Listens to the harvester's InvincibilityStarted and blinks its alpha.
    void Bind(Harvesters::HarvesterMachine& harvester);
    // Where the alpha goes (Bind sets it to the harvester's SetAlpha).
    std::function<void(float)> _setAlpha;

    // Starts blinking for duration seconds.
    void OnInvincibilityStarted(float duration);
    bool IsBlinking() const { return _updating; }
    int CurrentCycle() const { return _currentInvincibilityCycle; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;
    void OnDestroy() override { _ltt.Dispose(); }

private:
    void StopBlinking();

    Harvesters::HarvesterMachine* _harvester = nullptr;
    int _currentInvincibilityCycle = 0;
    double _now = 0.0; // seconds of blinking updates, the clock the half-cycles are measured on
    double _invCycleStartTime = 0.0;
    double _invCycleDuration = 0.0;
    bool _direction = true; // fading in
    bool _updating = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace Presentation
