/*
 * Feeds the static totals from two hub channels for as long as the system exists.
 */
#include "core/ResourcesSystem.h"

#include "core/signals/Hub.h"

namespace Core {

double ResourcesSystem::CostToGatheredPercentage(std::int64_t cost) {
    // Avoids dividing by zero before any plant is placed; otherwise 50 of 200 gives 25.
    if (_totalPlantCost == 0) return 0.0;
    return static_cast<double>(cost) / static_cast<double>(_totalPlantCost) * 100.0;
}

void ResourcesSystem::OnCreate() {
    _subs.reserve(2);
    _subs.push_back(Hub::Cleanup.Subscribe([] { ResetToInitialState(); }));
    _subs.push_back(Hub::TrackTotalPlantsGatheredCost.Subscribe(
        [](std::int64_t cost) { TrackTotalPlantsGathered(cost); }));
    Enabled = false;
}

void ResourcesSystem::OnDestroy() {
    for (Rx::Subscription& s : _subs)
        s.Dispose();
    _subs.clear();
}

} // namespace Core
