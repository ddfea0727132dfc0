#pragma once
// Base of every node of a behaviour tree. A task is created once with its
// tree (OnAwake), started when the tree enters it (OnStart), updated once per
// tick while active (OnUpdate), and told when it stops (OnEnd), whether it
// finished or was aborted by a higher-priority branch.
#include "engine/bt/TaskStatus.h"

#include <limits>
#include <string>

namespace Engine::BT {

class BehaviourTree;
class Blackboard;
class ParameterList;

class Task {
public:
    virtual ~Task() = default;

    // --- hooks for task authors
    // Once, after the whole tree is built and its parameters bound.
    virtual void OnAwake() {}
    // Each time the task is entered.
    virtual void OnStart() {}
    // Once per tick while active.
    virtual TaskStatus OnUpdate() = 0;
    // When the task stops running: finished, or aborted.
    virtual void OnEnd() {}
    // Rank under a priority selector: higher runs first.
    virtual float GetPriority() const { return 0.0f; }
    // Declares the fields designer data may set or share.
    virtual void DeclareParameters(ParameterList& params) {}

    // --- structure
    // A conditional check that can be re-run at any tick without side effects
    // that matter (conditionals, and decorators or sequences made only of them).
    virtual bool IsGuard() const { return false; }
    // Re-runs this node's guard part for a reactive parent: Success when the
    // node's leading conditions hold, Failure when one fails, Inactive when
    // the node has no leading conditions to look at.
    virtual TaskStatus EvaluateGuard() { return TaskStatus::Inactive; }
    // Number of child slots (composites and decorators).
    virtual std::size_t ChildCount() const { return 0; }
    virtual Task* ChildAt(std::size_t index) const { return nullptr; }
    // Whether designer data may give this node children, and how many at most.
    virtual std::size_t MaxChildren() const { return 0; }

    // --- driven by the parent or the tree
    // Starts the task if it is not running, updates it once, ends it when the
    // update did not return Running. Returns the update's result.
    TaskStatus Tick();
    // Ends a running task (and its running children) without a result.
    void Abort();

    bool IsRunning() const { return _running; }
    // The result of the last update; Inactive before the first and after an abort.
    TaskStatus LastStatus() const { return _status; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The owning tree; set when the tree takes the task.
    BehaviourTree* Tree() const { return _tree; }
    // The owning tree's shared variables.
    Blackboard& Variables() const;

protected:
    // Composites abort their running child here.
    virtual void AbortChildren() {}

private:
    friend class BehaviourTree;
    BehaviourTree* _tree = nullptr;
    std::string _name;
    TaskStatus _status = TaskStatus::Inactive;
    bool _running = false;
    bool _parametersPrepared = false;
};

// A task that does something in the world.
class Action : public Task {};

// A task that checks something; reactive parents re-run it each tick.
class Conditional : public Task {
public:
    bool IsGuard() const override { return true; }
    TaskStatus EvaluateGuard() override;
};

// The priority of a task that must rank below everything else.
inline constexpr float LowestPriority = -std::numeric_limits<float>::max();

} // namespace Engine::BT
