#pragma once
// The touch reader of a match: the press point is the joystick's centre, the
// drag away from it is the deflection. A held drag publishes one Long
// deflection per frame once the press is older than the short-swipe time; a
// quick flick publishes a single Short one at its release. Fires Hub.TapDown,
// Hub.TapHeld and Hub.TapUp for the joystick overlay.
// On the desktop the arrow keys, WASD and a gamepad's left stick deflect the
// same joystick while no finger is down: one Long deflection per frame in the
// held direction (screen up is the camera's view), and the zero value when
// they let go. They never fire the tap signals: no overlay is drawn for them.
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Input;
class Pointer;
} // namespace Engine

namespace Harvesters {

enum class ESwipeType : int { Unknown = -1, Short = 1, Long = 2 };

// One published deflection. 12 bytes
struct InputData {
    glm::vec2 NormalizedAxis{0.0f};
    ESwipeType SwipeType = ESwipeType::Unknown;
};

class GameInput : public Engine::Behaviour {
public:
    // ---- designer fields
    // Where pointer and screen size come from; null: the running application's input.
    const Engine::Input* inputSource = nullptr;
    // A pointer fed by tests or tools instead of the input source's.
    const Engine::Pointer* pointerOverride = nullptr;
    // Cap the deflection at length 1.
    bool m_NormalizeValues = true;
    // Deflections inside it on both axes are not published.
    glm::vec2 m_deadZone{0.05f, 0.05f};
    // Joystick radius as a fraction of the shorter screen side.
    glm::vec2 m_InputSizeNorm{0.25f, 0.25f};
    // A gamepad stick nearer its centre than this (of its full travel) steers nothing;
    // beyond it the deflection grows from 0 to 1 over the rest of the travel.
    float m_StickDeadZone = 0.2f;

    // ---- state (read by tests and the debug panel)
    // Pointer offset from the press point, pixels.
    glm::vec2 m_ScreenOffset{0.0f};
    // Last normalised deflection.
    glm::vec2 m_InputValues{0.0f};
    // Joystick radius in pixels (x, y used), computed at the first frame.
    glm::vec3 m_Radius{0.0f};
    // True only while the game state is GamePlay.
    bool m_InputEnabled = false;

    // The deflection stream.
    Rx::Observable<InputData> GetScreenNormAsObservable() const {
        return _onScreenNormChanged.AsObservable();
    }
    // Presses up to this long count as flicks; 0 without a configuration.
    static float ShortSwipeDuration();
    // The last published value.
    const InputData& LastInput() const { return _inputData; }
    bool IsMoving() const { return _isMoving; }

    // One frame of pointer handling (the per-frame callback calls it with the frame time).
    void ManageInput(float deltaTime);
    // Screen offset in pixels to a deflection: per axis over the radius, capped at length 1.
    glm::vec2 HandleRawInput(glm::vec2 offset) const;
    // Held direction keys to a deflection of length 1 (diagonals included);
    // opposite keys cancel, all four or none give zero.
    static glm::vec2 KeyDeflection(bool left, bool right, bool up, bool down);
    // A stick position (each axis -1..1) to a deflection: zero inside the
    // radial dead zone, then rescaled to reach 1 at full travel, capped at 1.
    static glm::vec2 StickDeflection(glm::vec2 stick, float deadZone);
    // What the keys (first) or else the stick of an input ask for now.
    glm::vec2 PadDeflection(const Engine::Input& input) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    const Engine::Pointer* ActivePointer() const;
    const Engine::Input* ActiveInput() const;
    void ManagePad();
    void StartInput(glm::vec2 p);
    void UpdateInput(glm::vec2 p);
    void NotifyInput(glm::vec2 axis, ESwipeType type);
    void StopInput();

    InputData _inputData;
    Rx::Subject<InputData> _onScreenNormChanged;
    bool _isMoving = false;
    glm::vec3 _startPoint{0.0f};
    glm::vec3 _currentPoint{0.0f};
    float _swipeTime = 0.0f;
    bool _padSteering = false; // keys or stick published a deflection and have not let go yet
    Rx::CompositeDisposable _ltt;
};

} // namespace Harvesters
