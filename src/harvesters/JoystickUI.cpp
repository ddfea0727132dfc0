/*
 * Turns the Hub's tap signals into positions for the joystick's base and handle. Presses and moves
 * count only between GameStarted and GameOver, and lifting the finger hides the base and restores
 * the resting positions captured in Awake.
 */
#include "harvesters/JoystickUI.h"

#include "core/signals/Hub.h"

#include <cmath>

namespace Harvesters {

void JoystickUI::Awake() {
    _rootDefaultPos = rootPosition;
    _handleDefaultPos = handlePosition;
    using Core::Hub;
    Hub::TapDown.Subscribe([this](const glm::vec2& p) { DoTapDown(p); }).AddTo(_ltt);
    Hub::TapHeld.Subscribe([this](const glm::vec2& p) { DoTapHeld(p); }).AddTo(_ltt);
    Hub::TapUp.Subscribe([this] { Hide(true); }).AddTo(_ltt);
    Hub::GameStarted.Subscribe([this] { _matchRunning = true; }).AddTo(_ltt);
    Hub::GameOver
        .Subscribe([this](const Core::GameOverData&) {
            _matchRunning = false;
            Hide(false);
        })
        .AddTo(_ltt);
    Hide(false);
}

void JoystickUI::OnDestroy() {
    _ltt.Dispose();
}

// Without restore the base is only hidden, and both positions stay where they were last put.
void JoystickUI::Hide(bool restore) {
    _baseVisible = false;
    if (!restore) return;
    rootPosition = _rootDefaultPos;
    handlePosition = _handleDefaultPos;
}

void JoystickUI::DoTapDown(glm::vec2 p) {
    if (!_matchRunning) return;
    _baseVisible = true;
    // A zero or negative scale counts as 1, which avoids dividing by zero.
    const float scale = _canvasScale > 0.0f ? _canvasScale : 1.0f;
    _baseScreen = p;
    rootPosition = (p - _boundToRectOrigin) / scale;
    RepositionHandleToDirection(p);
}

void JoystickUI::DoTapHeld(glm::vec2 p) {
    if (!_matchRunning) return;
    RepositionHandleToDirection(p);
}

void JoystickUI::RepositionHandleToDirection(glm::vec2 p) {
    // Only the direction from the base centre matters, so the offset can stay in screen pixels.
    const glm::vec2 d = p - _baseScreen;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Vectors this short normalise to zero, leaving the handle at the centre.
    const glm::vec2 dir = len > 1e-5f ? d / len : glm::vec2(0.0f);
    // An offset of (30, 40) has length 50 and direction (0.6, 0.8); a radius of 100 puts the
    // handle (60, 80) from its centre.
    handlePosition = _handleRectCenter + dir * _maxRadius;
}

} // namespace Harvesters
