/*
 * Ticks the child at most once per update and counts its finished runs in _done until the count or
 * a failure ends the loop.
 */
#include "engine/bt/Repeater.h"

#include "engine/bt/ParameterList.h"

namespace Engine::BT {

TaskStatus Repeater::OnUpdate() {
    if (!_child) return TaskStatus::Failure;
    if (_count.Value() == 0) return TaskStatus::Success;
    TaskStatus s = _child->Tick();
    if (s == TaskStatus::Running) return s;
    if (s == TaskStatus::Failure && _endOnFailure.Value()) return TaskStatus::Failure;
    ++_done;
    int count = _count.Value();
    // With a count of 2, the first finished run returns Running and the second Success.
    if (count >= 0 && _done >= count) return TaskStatus::Success;
    return TaskStatus::Running;
}

void Repeater::DeclareParameters(ParameterList& params) {
    params.Add("count", _count);
    params.Add("endOnFailure", _endOnFailure);
}

} // namespace Engine::BT
