/*
 * Owns and drives a tree of tasks: waking prepares every node and runs the creation hooks, after
 * which ticks only run the root. A new root clears the awake and finished flags, while variables
 * and the tick count carry over.
 */
#include "engine/bt/BehaviourTree.h"

#include "engine/bt/ParameterList.h"

namespace Engine::BT {

Task& BehaviourTree::SetRoot(std::unique_ptr<Task> root) {
    Stop();
    _root = std::move(root);
    _awake = false;
    _finished = false;
    return *_root;
}

void BehaviourTree::PrepareParameters(Task& task, ParameterList& params) {
    task._tree = this;
    task.DeclareParameters(params);
    for (const ParameterSlot& s : params.Slots())
        if (!s.DefaultVariable.empty()) ParameterList::Bind(s, _variables, s.DefaultVariable);
    task._parametersPrepared = true;
}

void BehaviourTree::Awake() {
    if (_awake) return;
    _awake = true;
    // Every node is prepared before the first OnAwake runs, so a hook can use variables that later
    // nodes bind. Nodes prepared earlier are skipped, which keeps default bindings from replacing
    // values applied since.
    ForEachTask([this](Task& t) {
        t._tree = this;
        if (!t._parametersPrepared) {
            ParameterList params;
            PrepareParameters(t, params);
        }
    });
    _failedTask = nullptr;
    ForEachTask([this](Task& t) {
        // If OnAwake throws, the reset after the loop is skipped and this still points at the
        // node.
        _failedTask = &t;
        t.OnAwake();
    });
    _failedTask = nullptr;
}

TaskStatus BehaviourTree::Tick() {
    if (!_root) return TaskStatus::Inactive;
    if (!_awake) Awake();
    if (_finished) return _root->LastStatus();
    ++_ticks;
    TaskStatus s = _root->Tick();
    if (s != TaskStatus::Running && !RestartWhenComplete) _finished = true;
    return s;
}

void BehaviourTree::Stop() {
    if (_root) _root->Abort();
}

void BehaviourTree::Restart() {
    Stop();
    _finished = false;
}

} // namespace Engine::BT
