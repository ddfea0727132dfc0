/*
 * Turns an arrow towards the last requested course, once per late update while enabled. Course
 * events and the match start only store a direction; the late update then limits it to the allowed
 * angle from the harvester's facing and moves the arrow part of the way there.
 */
#include "harvesters/MovementDirectionArrow.h"

#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/Steerer.h"
#include "util/VectorExt.h"

#include <glm/geometric.hpp>

namespace Harvesters {

void MovementDirectionArrow::Awake() {
    // An explicitly set steerer wins over the harvester's own; with neither, no course changes
    // arrive.
    Steerer* steerer = _steerer ? _steerer : (_harvester ? &_harvester->GetSteerer() : nullptr);
    if (steerer)
        steerer->TargetCourseChanged()
            .Subscribe([this](float course) { _moveDir = Util::VectorExt::DirectionOfCourse(course); })
            .AddTo(_ltt);
    // Gives the arrow a direction before the first course change; a zero direction keeps it
    // hidden.
    Core::Hub::GameStarted
        .Subscribe([this] {
            if (_harvester) _moveDir = _harvester->Forward();
        })
        .AddTo(_ltt);
}

void MovementDirectionArrow::OnEnable() {
    Core::UpdateSystemExt::StartLateUpdate(this);
}
void MovementDirectionArrow::OnDisable() {
    Core::UpdateSystemExt::StopLateUpdate(this);
}
void MovementDirectionArrow::OnDestroy() {
    // Both subscriptions capture this, so they must end with the behaviour.
    _ltt.Dispose();
}

void MovementDirectionArrow::OnSystemLateUpdate(float deltaTime) {
    // A destroyed harvester leaves no arrow behind; it shows again with the next life.
    if (glm::dot(_moveDir, _moveDir) <= 0.01f || (_harvester && _harvester->IsDead())) {
        if (_rendererGO) _rendererGO->SetActive(false);
        return;
    }
    if (_rendererGO) _rendererGO->SetActive(true);
    if (_harvester == nullptr || _arrowTrm == nullptr) return;
    const glm::vec3 f = _harvester->Forward();
    const float a = Util::VectorExt::SignedAngle(f, _moveDir, glm::vec3(0.0f, 1.0f, 0.0f));
    // The limited direction is stored back, so the original request is not kept for later frames.
    if (a <= -_clampAngle)
        _moveDir = Util::VectorExt::RotateAboutUp(f, -_clampAngle);
    else if (a >= _clampAngle)
        _moveDir = Util::VectorExt::RotateAboutUp(f, _clampAngle);

    // Straight-line step of the forward vector towards the wanted direction.
    const glm::vec3 current = _arrowTrm->Forward();
    const glm::vec3 delta = _moveDir - current;
    const float dist = glm::length(delta);
    // A length, not an angle: speed 2 over 0.02 s allows 0.04.
    const float maxStep = _moveSpeed * deltaTime;
    const glm::vec3 next = (dist <= maxStep || dist == 0.0f) ? _moveDir : current + delta / dist * maxStep;
    // Half-way between opposite directions the step passes through zero: keep facing until it is past.
    if (glm::dot(next, next) > 1e-8f) _arrowTrm->SetForward(next);
}

} // namespace Harvesters
