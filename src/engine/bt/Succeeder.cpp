/*
 * Turns the child's Failure into Success, passes Running through, and succeeds without a child.
 */
#include "engine/bt/Succeeder.h"

namespace Engine::BT {

TaskStatus Succeeder::OnUpdate() {
    if (!_child) return TaskStatus::Success;
    return _child->Tick() == TaskStatus::Running ? TaskStatus::Running : TaskStatus::Success;
}

} // namespace Engine::BT
