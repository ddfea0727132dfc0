#pragma once
// Tweens of a scene object's transform, played by the tween manager of the
// object's app loop. Each is tagged with the transform, so KillTweens stops
// them all (as an animation restarting on the same object does first), and
// linked to the object: once the object is being destroyed the tween is
// killed before it would touch it.
//
// Fades and colours have no transform: tween the renderer's or widget's value
// with TweenManager::To / FromTo on its setter.
#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Engine::Tweening {

class TweenManager;

// The manager that plays the transform tweens of this object.
TweenManager& ManagerOf(const Transform& transform);

// World position.
Tween Move(Transform& t, const glm::vec3& to, float duration);
Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
// Local scale.
Tween Scale(Transform& t, const glm::vec3& to, float duration);
Tween Scale(Transform& t, float to, float duration);
// World / local rotation, along the shorter arc.
Tween Rotate(Transform& t, const glm::quat& to, float duration);
Tween LocalRotate(Transform& t, const glm::quat& to, float duration);
// Swings of local scale or local position around their value at the start
// (see TweenManager::Punch).
Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

// Stops every tween of this transform (with complete: at its end value).
int KillTweens(Transform& t, bool complete = false);

} // namespace Engine::Tweening
