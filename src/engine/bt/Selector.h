#pragma once
// Tries its children in turn until one succeeds (Success) or all fail
// (Failure). Reactive: while a child runs, every branch ranked before it has
// its leading conditions re-checked each tick; the first whose conditions hold
// aborts the running branch and runs instead.
#include "engine/bt/Composite.h"

namespace Engine::BT {

class Selector : public Composite {
public:
    Selector() : Composite(false) {}

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

protected:
    explicit Selector(bool reactiveByDefault) : Composite(reactiveByDefault) {}
    // Puts the children in the order they are tried into _order; the plain
    // selector keeps their declared order.
    virtual void ComputeOrder();

    std::vector<std::size_t> _order;

private:
    Task& Ranked(std::size_t rank) const { return *_children[_order[rank]]; }
    std::size_t _rank = 0;
};

} // namespace Engine::BT
