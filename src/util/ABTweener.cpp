/*
 * Moves one progress value between 0 and 1 and derives the scale and the listener's value from it.
 * MoveTo tweens it and Jump sets it at once, but both kill the running tween first, pass through
 * Apply and end in Reached.
 */
#include "util/ABTweener.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <glm/common.hpp>

#include <cmath>

namespace Util {

void ABTweener::DoA() {
    MoveTo(State::A);
}
void ABTweener::DoB() {
    MoveTo(State::B);
}
void ABTweener::ForceA() {
    Jump(State::A);
}
void ABTweener::ForceB() {
    Jump(State::B);
}

void ABTweener::Apply(float progress) {
    _progress = progress;
    // With reduced motion a bouncing scale cuts to the state moved to; a fade
    // driven by the listener still fades.
    float scaleProgress = progress;
    // A jump has killed the tween by now, so this applies only to animated moves.
    if (_tween.IsActive() && _tween.Manager()->ReducedMotion() &&
        Engine::Tweening::Overshoots(_state == State::A ? EaseToA : EaseToB))
        scaleProgress = _state == State::A ? 0.0f : 1.0f;
    // An overshooting ease takes progress past its end, and mix extrapolates: at 1.1 the scale is
    // a tenth of the way beyond ScaleB.
    if (Target) Target->SetLocalScale(glm::mix(ScaleA, ScaleB, scaleProgress));
    if (_listener) _listener(progress);
}

void ABTweener::Reached(State state, bool forced) {
    (state == State::A ? _onAReached : _onBReached).OnNext(forced);
}

void ABTweener::Jump(State state) {
    _tween.Kill();
    _state = state;
    Apply(state == State::A ? 0.0f : 1.0f);
    Reached(state, true);
}

void ABTweener::MoveTo(State state) {
    _tween.Kill();
    _state = state;
    const float goal = state == State::A ? 0.0f : 1.0f;
    const float full = state == State::A ? DurationToA : DurationToB;
    // A partial move takes its share of the full duration.
    const float duration = full * std::fabs(goal - _progress);
    // Covers both a move already at its goal and a full duration of zero.
    if (duration <= 0.0f) {
        Apply(goal);
        Reached(state, false);
        return;
    }
    auto& manager = Engine::Tweening::TweenManager::Of(GetScene().Loop());
    Engine::Scene* scene = &GetScene();
    // The link looks the object up by id instead of through this, so the check still works once
    // the object is gone.
    const Engine::ObjectId id = Object().Id();
    _tween = manager.FromTo([this](float p) { Apply(p); }, _progress, goal, duration);
    _tween.SetEase(state == State::A ? EaseToA : EaseToB)
        .SetUnscaled(Unscaled)
        .SetTarget(this)
        .SetLink([scene, id] {
            const Engine::SceneObject* o = scene->Resolve(id);
            return o != nullptr && !o->IsDestroying();
        })
        .OnComplete([this, state] { Reached(state, false); });
}

void ABTweener::OnDestroy() {
    _tween.Kill();
}

} // namespace Util
