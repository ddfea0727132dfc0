/*
 * Walks the children through _order, an index list filled by ComputeOrder, with _rank as the place
 * reached; a Running child keeps that place until the next tick, unless a reactive update finds a
 * higher branch first.
 */
#include "engine/bt/Selector.h"

namespace Engine::BT {

void Selector::ComputeOrder() {
    _order.resize(_children.size());
    for (std::size_t i = 0; i < _order.size(); ++i)
        _order[i] = i;
}

void Selector::OnStart() {
    ComputeOrder();
    _rank = 0;
}

void Selector::OnEnd() {
    _rank = 0;
}

TaskStatus Selector::OnUpdate() {
    if (Reactive() && _rank < _order.size() && Ranked(_rank).IsRunning()) {
        // Ranks may have changed since the running branch was entered.
        std::size_t running = _order[_rank];
        // Reordering may move the running child, so its index was saved and _rank is set to its
        // new place.
        ComputeOrder();
        for (std::size_t r = 0; r < _order.size(); ++r)
            if (_order[r] == running) _rank = r;
        for (std::size_t r = 0; r < _rank; ++r) {
            Task& higher = Ranked(r);
            if (higher.EvaluateGuard() != TaskStatus::Success) continue;
            _children[running]->Abort();
            // A pure guard was just evaluated in full, so it is not ticked again.
            if (higher.IsGuard()) return TaskStatus::Success;
            _rank = r;
            break;
        }
    }
    while (_rank < _order.size()) {
        TaskStatus s = Ranked(_rank).Tick();
        if (s != TaskStatus::Failure) return s;
        ++_rank;
    }
    return TaskStatus::Failure;
}

} // namespace Engine::BT
