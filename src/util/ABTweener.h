#pragma once
// A two-state animator: state A and state B, animated moves towards either
// (DoA, DoB) and jumps (ForceA, ForceB). Its progress runs from 0 (A) to 1 (B);
// a target transform's local scale follows it between ScaleA and ScaleB, and a
// listener may drive anything else with it (a fade). OnAReached/OnBReached
// carry true when the state was reached by a jump. The UI uses A for hidden
// and B for shown.
#include "engine/rx/Subject.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>

namespace Engine {
class Transform;
}

namespace Util {

class ABTweener : public Engine::Behaviour {
public:
    enum class State { A, B };

    // ---- designer fields
    // The transform scaled between the states; null: none (a listener only).
    Engine::Transform* Target = nullptr;
    glm::vec3 ScaleA{0.001f};
    glm::vec3 ScaleB{1.0f};
    // Seconds of a full move towards each state.
    float DurationToA = 0.25f;
    float DurationToB = 0.25f;
    Engine::Tweening::Ease EaseToA = Engine::Tweening::Ease::InBack;
    Engine::Tweening::Ease EaseToB = Engine::Tweening::Ease::OutBack;
    // Runs on unscaled time (menus while the game is paused).
    bool Unscaled = false;

    // Animates towards A (or B); a move already there reports at once, unforced.
    void DoA();
    void DoB();
    // Jumps to A (or B) and reports it as forced.
    void ForceA();
    void ForceB();

    // The state last reached or being moved to.
    State CurrentState() const { return _state; }
    bool IsAnimating() const { return _tween.IsActive(); }
    // 0 at A, 1 at B.
    float Progress() const { return _progress; }
    const Rx::Subject<bool>& OnAReached() const { return _onAReached; }
    const Rx::Subject<bool>& OnBReached() const { return _onBReached; }
    // Called with the progress whenever it changes.
    void SetProgressListener(std::function<void(float)> listener) { _listener = std::move(listener); }

protected:
    void OnDestroy() override;

private:
    void MoveTo(State state);
    void Jump(State state);
    void Apply(float progress);
    void Reached(State state, bool forced);

    State _state = State::B;
    float _progress = 1.0f;
    Engine::Tweening::Tween _tween;
    Rx::Subject<bool> _onAReached, _onBReached;
    std::function<void(float)> _listener;
};

} // namespace Util
