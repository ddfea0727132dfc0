/*
 * Turns a pointer press, or else the keys and a gamepad stick, into one stream of deflections.
 * Update runs ManageInput, which opens a press with StartInput, times it and closes it with
 * StopInput; a frame without a usable press goes on to ManagePad. Deflections pass NotifyInput's
 * dead zone, while the closing zero goes straight to the subject. _isMoving and _padSteering
 * record that such a zero is still owed, which keeps it from repeating while idle.
 */
#include "harvesters/GameInput.h"

#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "progress/GameConfig.h"

#include <algorithm>
#include <cmath>

namespace Harvesters {

// At 0 the first frame of positive length already makes a press Long, so no Short is published.
float GameInput::ShortSwipeDuration() {
    const Progress::GameConfig* config = Progress::GameConfig::Instance();
    return config ? config->Controls.ShortSwipeDuration : 0.0f;
}

const Engine::Input* GameInput::ActiveInput() const {
    return inputSource ? inputSource : Engine::Input::Current();
}

void GameInput::Start() {
    const Engine::Input* input = ActiveInput();
    const glm::ivec2 screen = input ? input->ScreenSize() : glm::ivec2(540, 960);
    const float side = static_cast<float>(std::min(screen.x, screen.y));
    // The fraction is halved: 0.25 of a 540 pixel side gives a radius of 67.5 pixels.
    m_Radius = glm::vec3(m_InputSizeNorm.x * side * 0.5f, m_InputSizeNorm.y * side * 0.5f, 0.0f);
    if (Core::GameManager* gm = Core::GameManager::Instance())
        _ltt.Add(gm->StateChanged().Subscribe([this](const Core::StateChange& c) {
            m_InputEnabled = c.newGameState == Core::GameState::GamePlay;
        }));
}

void GameInput::Update() {
    ManageInput(GetScene().Loop().Time().DeltaTime);
}

void GameInput::OnDestroy() {
    // The state handler captures this, so its subscription has to end with the object.
    _ltt.Dispose();
}

const Engine::Pointer* GameInput::ActivePointer() const {
    if (pointerOverride) return pointerOverride;
    const Engine::Input* input = ActiveInput();
    return input ? &input->GetPointer() : nullptr;
}

void GameInput::ManageInput(float deltaTime) {
    const Engine::Pointer* pointer = ActivePointer();
    const bool held = pointer && pointer->IsDown();
    if (!held || !m_InputEnabled) {
        // A release, or leaving play, which counts as one.
        if (_isMoving && _swipeTime > 0.0f && _swipeTime <= ShortSwipeDuration()) {
            // A flick ends before UpdateInput has run for it, so its offset is taken here. Without
            // a pointer the current point is still the press point, and the deflection is zero.
            UpdateInput(pointer ? pointer->Position() : glm::vec2(_currentPoint));
            NotifyInput(m_InputValues, ESwipeType::Short);
        }
        // StopInput's zero goes out before ManagePad, so a key held at the release has the last
        // word in that frame.
        StopInput();
        ManagePad();
        return;
    }
    // A finger (or the mouse) takes over from the keys.
    _padSteering = false;
    StartInput(pointer->Position());
    _swipeTime += deltaTime;
    // Nothing is published until the press outlasts the short-swipe time, as it may still end as a
    // flick.
    if (_swipeTime > ShortSwipeDuration()) {
        UpdateInput(pointer->Position());
        NotifyInput(m_InputValues, ESwipeType::Long);
    }
}

glm::vec2 GameInput::KeyDeflection(bool left, bool right, bool up, bool down) {
    const glm::vec2 v(static_cast<float>(right) - static_cast<float>(left),
                      static_cast<float>(up) - static_cast<float>(down));
    if (v.x == 0.0f && v.y == 0.0f) return v;
    return v / std::sqrt(v.x * v.x + v.y * v.y);
}

glm::vec2 GameInput::StickDeflection(glm::vec2 stick, float deadZone) {
    const float len = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Not a number, or resting inside the dead zone: no deflection.
    if (!(len > deadZone) || !std::isfinite(len)) return glm::vec2(0.0f);
    // With a dead zone of 0.2 a stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so steering grows from
    // 0 instead of jumping at the edge.
    const float span = 1.0f - deadZone;
    const float scaled = span > 0.0f ? std::min((len - deadZone) / span, 1.0f) : 1.0f;
    return stick / len * scaled;
}

glm::vec2 GameInput::PadDeflection(const Engine::Input& in) const {
    using Engine::Key;
    const glm::vec2 keys = KeyDeflection(
        in.KeyHeld(Key::Left) || in.KeyHeld(Key::A), in.KeyHeld(Key::Right) || in.KeyHeld(Key::D),
        in.KeyHeld(Key::Up) || in.KeyHeld(Key::W), in.KeyHeld(Key::Down) || in.KeyHeld(Key::S));
    // Opposite keys cancel to zero, which leaves the stick in charge.
    if (keys.x != 0.0f || keys.y != 0.0f) return keys;
    return StickDeflection(in.Stick(), m_StickDeadZone);
}

void GameInput::ManagePad() {
    const Engine::Input* input = ActiveInput();
    const glm::vec2 axis = input && m_InputEnabled ? PadDeflection(*input) : glm::vec2(0.0f);
    if (axis.x != 0.0f || axis.y != 0.0f) {
        _padSteering = true;
        NotifyInput(axis, ESwipeType::Long);
        return;
    }
    if (!_padSteering) return;
    // Let go: the zero value, as a finger's release publishes.
    _padSteering = false;
    _inputData = InputData{glm::vec2(0.0f), ESwipeType::Unknown};
    _onScreenNormChanged.OnNext(_inputData);
}

void GameInput::StartInput(glm::vec2 p) {
    if (_isMoving) return;
    _startPoint = glm::vec3(p, 0.0f);
    _currentPoint = _startPoint;
    _isMoving = true;
    Core::Hub::TapDown.Fire(p);
}

void GameInput::UpdateInput(glm::vec2 p) {
    if (!_isMoving) return;
    _currentPoint = glm::vec3(p, 0.0f);
    m_ScreenOffset = p - glm::vec2(_startPoint);
    m_InputValues = HandleRawInput(m_ScreenOffset);
    Core::Hub::TapHeld.Fire(glm::vec2(_currentPoint));
}

glm::vec2 GameInput::HandleRawInput(glm::vec2 offset) const {
    // A radius of zero (a zero-sized screen) leaves the offset unscaled rather than dividing by zero.
    glm::vec2 v(m_Radius.x > 0.0f ? offset.x / m_Radius.x : offset.x,
                m_Radius.y > 0.0f ? offset.y / m_Radius.y : offset.y);
    // With a radius of 67.5 a drag of (81, 108) becomes (1.2, 1.6), length 2, and the cap makes it
    // (0.6, 0.8): the direction is kept.
    if (m_NormalizeValues) {
        const float len = std::sqrt(v.x * v.x + v.y * v.y);
        if (len > 1.0f) v /= len;
    }
    return v;
}

void GameInput::NotifyInput(glm::vec2 axis, ESwipeType type) {
    // Both axes have to be inside: at 0.05 each, (0.04, 0.3) passes whole. A dropped deflection
    // leaves the last published value standing.
    if (std::fabs(axis.x) < m_deadZone.x && std::fabs(axis.y) < m_deadZone.y) return;
    _inputData = InputData{axis, type};
    _onScreenNormChanged.OnNext(_inputData);
}

void GameInput::StopInput() {
    m_InputValues = glm::vec2(0.0f);
    m_ScreenOffset = glm::vec2(0.0f);
    _swipeTime = 0.0f;
    // The resets above run on every idle frame, the rest once per press. It bypasses NotifyInput,
    // whose dead zone would swallow the zero.
    if (!_isMoving) return;
    _isMoving = false;
    _inputData = InputData{glm::vec2(0.0f), ESwipeType::Unknown};
    _onScreenNormChanged.OnNext(_inputData);
    Core::Hub::TapUp.Fire();
}

} // namespace Harvesters
