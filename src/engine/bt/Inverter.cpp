/*
 * Swaps success and failure for both ticks and guard checks, passing other statuses through.
 */
#include "engine/bt/Inverter.h"

namespace Engine::BT {

static TaskStatus Invert(TaskStatus s) {
    if (s == TaskStatus::Success) return TaskStatus::Failure;
    if (s == TaskStatus::Failure) return TaskStatus::Success;
    return s;
}

TaskStatus Inverter::OnUpdate() {
    return _child ? Invert(_child->Tick()) : TaskStatus::Failure;
}

TaskStatus Inverter::EvaluateGuard() {
    // IsGuard is false without a child, so the call below never meets a null one.
    if (!IsGuard()) return TaskStatus::Inactive;
    return Invert(_child->EvaluateGuard());
}

} // namespace Engine::BT
