#pragma once
// Runs its children in order until one fails (Failure) or all succeed
// (Success). Reactive: while a later child runs, the conditions before it are
// re-checked each tick and a failing one aborts the running child.
#include "engine/bt/Composite.h"

namespace Engine::BT {

class Sequence : public Composite {
public:
    Sequence() : Composite(false) {}

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

    // A sequence made only of conditions is itself a condition.
    bool IsGuard() const override;
    // Checks the leading conditions; when they hold, the next start skips
    // them, so a parent that switches to this branch does not run them twice.
    TaskStatus EvaluateGuard() override;

private:
    std::size_t _current = 0;
    std::size_t _checkedGuards = 0;
};

} // namespace Engine::BT
