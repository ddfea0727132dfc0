#pragma once
// A selector that tries its children by rank, highest GetPriority() first
// (ties in declared order). Reactive by default: higher-ranked branches are
// re-checked each tick and take over from a running lower one.
#include "engine/bt/Selector.h"

namespace Engine::BT {

class PrioritySelector : public Selector {
public:
    PrioritySelector() : Selector(true) {}

protected:
    void ComputeOrder() override;

private:
    std::vector<float> _priorities;
};

} // namespace Engine::BT
