#pragma once
// One behaviour tree: its nodes, its shared variables, and manual ticking by
// its owner (a rival's ticker calls Tick() about ten times a second).
#include "engine/bt/Blackboard.h"
#include "engine/bt/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine::BT {

class ParameterList;

class BehaviourTree {
public:
    BehaviourTree() = default;
    BehaviourTree(const BehaviourTree&) = delete;
    BehaviourTree& operator=(const BehaviourTree&) = delete;

    // Sets the root; the tree owns it and every node below it.
    Task& SetRoot(std::unique_ptr<Task> root);
    template <class T, class... Args> T& EmplaceRoot(Args&&... args) {
        return static_cast<T&>(SetRoot(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Task* Root() const { return _root.get(); }

    Blackboard& Variables() { return _variables; }
    const Blackboard& Variables() const { return _variables; }

    // Binds the parameters each node shares by default and calls every node's
    // OnAwake once (depth first, in declared order). The first Tick does it
    // when nobody did before.
    void Awake();
    bool IsAwake() const { return _awake; }
    // The node whose OnAwake threw during the last Awake(), for error texts.
    Task* FailedTask() const { return _failedTask; }

    // Runs the tree once from the root. When the root finishes, the next tick
    // starts it again, unless RestartWhenComplete is off: then the tree stays
    // finished until Restart().
    TaskStatus Tick();
    // Aborts whatever runs (each running node gets OnEnd).
    void Stop();
    // Stop, and allow a finished tree to run again.
    void Restart();

    // The root's last result.
    TaskStatus Status() const { return _root ? _root->LastStatus() : TaskStatus::Inactive; }
    bool RestartWhenComplete = true;
    std::uint64_t TickCount() const { return _ticks; }

    // Where the tree came from (file name), for messages.
    const std::string& Source() const { return _source; }
    void SetSource(std::string source) { _source = std::move(source); }

    // Declares a node's parameters into `params` and binds those shared by
    // default. Used by the loader before it applies designer values.
    void PrepareParameters(Task& task, ParameterList& params);

    // Visits every node, depth first, in declared order.
    template <class F> void ForEachTask(F&& f) const {
        if (_root) Visit(*_root, f);
    }

private:
    template <class F> static void Visit(Task& t, F& f) {
        f(t);
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            if (Task* c = t.ChildAt(i)) Visit(*c, f);
    }

    Blackboard _variables;
    std::unique_ptr<Task> _root;
    std::string _source;
    Task* _failedTask = nullptr;
    std::uint64_t _ticks = 0;
    bool _awake = false;
    bool _finished = false;
};

} // namespace Engine::BT
