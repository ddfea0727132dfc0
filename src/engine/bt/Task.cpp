/*
 * Drives the life cycle of a task: Tick pairs each OnStart with one OnEnd through the _running
 * flag, and Abort ends a run early.
 */
#include "engine/bt/Task.h"

#include "engine/bt/BehaviourTree.h"

namespace Engine::BT {

const char* ToString(TaskStatus status) {
    switch (status) {
    case TaskStatus::Inactive:
        return "Inactive";
    case TaskStatus::Success:
        return "Success";
    case TaskStatus::Failure:
        return "Failure";
    case TaskStatus::Running:
        return "Running";
    }
    return "?";
}

TaskStatus Task::Tick() {
    if (!_running) {
        _running = true;
        OnStart();
    }
    _status = OnUpdate();
    if (_status != TaskStatus::Running) {
        _running = false;
        OnEnd();
    }
    return _status;
}

void Task::Abort() {
    if (!_running) return;
    AbortChildren();
    _running = false;
    _status = TaskStatus::Inactive;
    OnEnd();
}

Blackboard& Task::Variables() const {
    // Dereferences _tree, so the tree must have taken the task before this is called.
    return _tree->Variables();
}

TaskStatus Conditional::EvaluateGuard() {
    // A condition that answers Running has not decided: it does not hold yet.
    TaskStatus s = Tick();
    if (s == TaskStatus::Running) {
        // Ending the undecided check runs its OnEnd and lets the next evaluation begin with
        // OnStart.
        Abort();
        return TaskStatus::Failure;
    }
    return s;
}

} // namespace Engine::BT
