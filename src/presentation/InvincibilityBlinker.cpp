#include "presentation/InvincibilityBlinker.h"

#include "core/UpdateSystemExt.h"
#include "harvesters/HarvesterMachine.h"

#include <algorithm>

namespace Presentation {

void InvincibilityBlinker::Bind(Harvesters::HarvesterMachine& harvester) {
    _harvester = &harvester;
    _setAlpha = [h = &harvester](float alpha) { h->SetAlpha(alpha); };
    harvester.InvincibilityStarted()
        .Subscribe([this] {
            if (_harvester && IsActiveAndEnabled())
                OnInvincibilityStarted(_harvester->InvincibilityDuration());
        })
        .AddTo(_ltt);
}

void InvincibilityBlinker::OnInvincibilityStarted(float duration) {
    const int cycles = std::max(1, _invincibilityCycles);
    _invCycleDuration = static_cast<double>(duration) / cycles;
    _now = 0.0;
    _invCycleStartTime = _now;
    _currentInvincibilityCycle = 0;
    _direction = true;
    if (_invCycleDuration <= 0.0) {
        StopBlinking();
        return;
    }
    if (_setAlpha) _setAlpha(_invMinAlpha);
    if (!_updating) {
        _updating = true;
        Core::UpdateSystemExt::StartUpdate(this);
    }
}

void InvincibilityBlinker::OnSystemUpdate(float deltaTime) {
    if (!_updating) return;
    _now += deltaTime;
    const int cycles = std::max(1, _invincibilityCycles);
    // Several half-cycles may end within one long frame.
    for (;;) {
        // A hair of slack so a frame landing on the end of a half-cycle counts as reaching it.
        const double t = (_now - _invCycleStartTime) / _invCycleDuration + 1e-9;
        const float k = static_cast<float>(std::clamp(t, 0.0, 1.0));
        const float alpha = _direction ? _invMinAlpha + (_invMaxAlpha - _invMinAlpha) * k
                                       : _invMaxAlpha + (_invMinAlpha - _invMaxAlpha) * k;
        if (t < 1.0) {
            if (_setAlpha) _setAlpha(alpha);
            return;
        }
        ++_currentInvincibilityCycle;
        _direction = !_direction;
        if (_currentInvincibilityCycle >= cycles) {
            StopBlinking();
            return;
        }
        // The next half-cycle starts where this one was due to end, so frame
        // lengths never add up and the blink lasts exactly the invincibility time.
        _invCycleStartTime += _invCycleDuration;
    }
}

void InvincibilityBlinker::StopBlinking() {
    // Whatever the number of half-cycles, the harvester comes out of it fully visible.
    if (_setAlpha) _setAlpha(1.0f);
    if (!_updating) return;
    _updating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void InvincibilityBlinker::OnDisable() {
    if (_updating) StopBlinking();
}

} // namespace Presentation
