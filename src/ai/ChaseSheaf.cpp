/*
 * Steers towards whatever SelectedSheaf holds and leaves the course alone when it holds nothing.
 * An update resolves the id afresh, publishes the bearing to the sheaf as TargetCourse and turns
 * the harvester there, smoothed or at once. The hub handler only sets a flag; an update that finds
 * the sheaf out of play acts on it by clearing the shared selection.
 */
#include "ai/ChaseSheaf.h"

#include "core/signals/Hub.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "util/VectorExt.h"

#include <algorithm>
#include <cmath>

namespace AI {

using Engine::BT::TaskStatus;

void ChaseSheaf::DeclareTaskParameters(Engine::BT::ParameterList& params) {
    params.Add("SteerDampTime", SteerDampTime);
    params.AddShared("SelectedSheaf", SelectedSheaf);
    params.AddShared("TargetCourse", TargetCourse);
}

void ChaseSheaf::OnAwake() {
    SharedRecord(SelectedSheaf, _ownSelection);
    // Disposing first keeps a single handler if the task wakes again. The handler captures this,
    // so the destructor has to dispose it too.
    _decommissioned.Dispose();
    _decommissioned = Core::Hub::SheafDecommissioned.Subscribe([this](Engine::Transform* sheaf) {
        const SheafSelection* selection = SelectedSheaf.Value();
        if (sheaf && selection && selection->HasSelection() && selection->Sheaf == sheaf->Object().Id())
            _targetGathered = true;
    });
}

// From current 350 to target 10 the goal becomes 370, so the result may lie outside 0 to 360.
float ChaseSheaf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                  float deltaTime) {
    // The target moved next to current along the shortest arc.
    target = current + Util::VectorExt::DeltaAngle(current, target);
    // Also guards the division by deltaTime below.
    if (!(deltaTime > 0.0f)) return current;

    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True once the result has passed the target as seen from current; pinning it there also
    // brings the carried velocity to zero.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

TaskStatus ChaseSheaf::OnUpdate() {
    SheafSelection& selection = SharedRecord(SelectedSheaf, _ownSelection);
    Harvesters::HarvesterMachine* h = Harvester();
    if (h == nullptr || !h->IsRunning()) {
        selection.Clear();
        return TaskStatus::Failure;
    }
    if (!selection.HasSelection()) return TaskStatus::Running;
    Engine::Transform* sheaf = selection.Resolve(h->Object().GetScene());
    if (sheaf != nullptr && sheaf->Object().ActiveInHierarchy()) {
        const glm::vec3 toSheaf = sheaf->Position() - h->MachineTransform().Position();
        const float current = h->CurrentDirection();
        TargetCourse.SetValue(
            current + Util::VectorExt::SignedAngle(h->Forward(), toSheaf, glm::vec3(0.0f, 1.0f, 0.0f)));
        const float damp = SteerDampTime.Value();
        const float course =
            damp > 0.0f ? SmoothDampAngle(current, TargetCourse.Value(), _dampSpeed, damp, FrameTime())
                        : TargetCourse.Value();
        h->TurnTo(course);
        return TaskStatus::Running;
    }
    // Without the flag, a sheaf that is merely inactive or destroyed stays selected and the task
    // idles on.
    if (_targetGathered) selection.Clear();
    return TaskStatus::Running;
}

} // namespace AI
