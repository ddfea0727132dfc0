/*
 * Ticks the children from _current onwards, going on within the same tick as long as they succeed.
 * A parent may call EvaluateGuard before entering this branch; it leaves the number of passed
 * conditions in _checkedGuards. The next OnStart begins at that index and clears it, so the skip
 * serves one start.
 */
#include "engine/bt/Sequence.h"

namespace Engine::BT {

void Sequence::OnStart() {
    // With two conditions before an action, a passed EvaluateGuard leaves 2 here and the action is
    // ticked first.
    _current = _checkedGuards;
    _checkedGuards = 0;
}

void Sequence::OnEnd() {
    _current = 0;
    _checkedGuards = 0;
}

TaskStatus Sequence::OnUpdate() {
    if (Reactive() && _current < _children.size() && _children[_current]->IsRunning()) {
        for (std::size_t i = 0; i < _current; ++i) {
            Task& c = *_children[i];
            if (c.IsGuard() && c.EvaluateGuard() == TaskStatus::Failure) {
                _children[_current]->Abort();
                return TaskStatus::Failure;
            }
        }
    }
    while (_current < _children.size()) {
        TaskStatus s = _children[_current]->Tick();
        if (s == TaskStatus::Running) return s;
        if (s == TaskStatus::Failure) return s;
        ++_current;
    }
    return TaskStatus::Success;
}

bool Sequence::IsGuard() const {
    if (_children.empty()) return false;
    for (const auto& c : _children)
        if (!c->IsGuard()) return false;
    return true;
}

TaskStatus Sequence::EvaluateGuard() {
    _checkedGuards = 0;
    std::size_t n = 0;
    while (n < _children.size() && _children[n]->IsGuard()) {
        if (_children[n]->EvaluateGuard() == TaskStatus::Failure) return TaskStatus::Failure;
        ++n;
    }
    // Inactive keeps a reactive selector from switching to a branch without leading conditions.
    if (n == 0) return TaskStatus::Inactive;
    // A sequence of conditions only is finished by its parent, never started.
    if (n < _children.size()) _checkedGuards = n;
    return TaskStatus::Success;
}

} // namespace Engine::BT
