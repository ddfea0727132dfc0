#include "engine/bt/PrioritySelector.h"

namespace Engine::BT {

void PrioritySelector::ComputeOrder() {
    const std::size_t n = _children.size();
    _order.resize(n);
    _priorities.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        _priorities[i] = _children[i]->GetPriority();
    // Stable insertion sort, highest first: no allocation, and a handful of children.
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = i;
        while (j > 0 && _priorities[_order[j - 1]] < _priorities[i]) {
            _order[j] = _order[j - 1];
            --j;
        }
        _order[j] = i;
    }
}

} // namespace Engine::BT
