#pragma once
// Runs its child again each time it finishes: `count` times (negative: for
// ever), or until it fails when `endOnFailure` is set. A finished run restarts
// at the next tick, never in the same one, so a child that finishes at once
// cannot spin a tick for ever.
#include "engine/bt/Decorator.h"
#include "engine/bt/SharedVariable.h"

namespace Engine::BT {

class Repeater : public Decorator {
public:
    Repeater(int count = -1, bool endOnFailure = false) : _count(count), _endOnFailure(endOnFailure) {}

    void OnStart() override { _done = 0; }
    TaskStatus OnUpdate() override;
    // "count" (int), "endOnFailure" (bool).
    void DeclareParameters(ParameterList& params) override;

private:
    SharedVariable<int> _count;
    SharedVariable<bool> _endOnFailure;
    int _done = 0;
};

} // namespace Engine::BT
