/*
 * Moves a target's local height along a repeating curve, one step per Update() while playing;
 * StartAnim() has no effect until a target is set.
 */
#include "progress/EngineAnimation.h"

#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Progress {

void EngineAnimation::StartAnim() {
    if (!_target) return;
    _playingAnim = true;
}

void EngineAnimation::Update() {
    if (_playingAnim) Advance(GetScene().Loop().Time().DeltaTime);
}

void EngineAnimation::Advance(float dt) {
    if (!_target || _period <= 0.0f) return;
    _acc = std::fmod(_acc + dt, _period);
    // fmod keeps the sign of its first argument: with a period of 1, -0.25 becomes 0.75.
    if (_acc < 0.0f) _acc += _period;
    glm::vec3 p = _target->LocalPosition();
    p.y = _initialLocalPos.y + _yPos.Evaluate(_acc / _period) * _power;
    _target->SetLocalPosition(p);
}

} // namespace Progress
