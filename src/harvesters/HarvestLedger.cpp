/*
 * Books harvest value per crop kind and turns it into truck loads, resource units, a share of the
 * field and a level. Gather and Unload change the running total along with the tallies; Share
 * turns that total into the percentage LevelFor compares with the thresholds. Clear leaves the
 * tuning and the multiplier as they are.
 */
#include "harvesters/HarvestLedger.h"

#include "util/VectorExt.h"

#include <algorithm>

namespace Harvesters {

void HarvestLedger::SetTuning(const std::vector<float>& levelThresholds, std::int64_t amountPerTruck) {
    // Assigned, not rebuilt: a new life reuses the list's room.
    _levelThresholds = levelThresholds;
    _amountPerTruck = amountPerTruck;
}

void HarvestLedger::Clear() {
    _gathered.clear();
    _total = 0;
}

GatheredCropsData& HarvestLedger::TallyOf(const Progress::PlantData* kind) {
    for (auto& [k, g] : _gathered)
        if (k == kind) return g;
    // Growing the list can move its entries, so a reference to a tally must not be kept across
    // this call.
    return _gathered.emplace_back(kind, GatheredCropsData{}).second;
}

const GatheredCropsData* HarvestLedger::Of(const Progress::PlantData* kind) const {
    for (const auto& [k, g] : _gathered)
        if (k == kind) return &g;
    return nullptr;
}

HarvestLedger::Booked HarvestLedger::Gather(const Progress::PlantData* kind, std::int64_t value) {
    Booked booked;
    _total += value;
    GatheredCropsData& g = TallyOf(kind);
    g.ModifiedValue += value;
    g.Value += value;
    // With a base load of zero or less the unit loop below would never end.
    if (_amountPerTruck <= 0) {
        booked.Loaded = false;
        return booked;
    }
    const std::int64_t cap = AmountPerTruck();
    // At base 750 and multiplier 2, a first harvest of 1600 gives one truck and two units and
    // leaves 100 in both fields.
    while (cap > 0 && g.ModifiedValue >= cap) {
        g.ModifiedValue -= cap;
        ++booked.Trucks;
    }
    while (g.Value >= _amountPerTruck) {
        g.Value -= _amountPerTruck;
        ++booked.Units;
    }
    return booked;
}

void HarvestLedger::Unload(const Progress::PlantData* kind) {
    const std::int64_t a = AmountPerTruck();
    if (kind) {
        GatheredCropsData& g = TallyOf(kind);
        // A tally of 100 less a load of 750 becomes 0.
        g.ModifiedValue = std::max<std::int64_t>(0, g.ModifiedValue - a);
        g.Value = std::max<std::int64_t>(0, g.Value - _amountPerTruck);
    }
    _total -= a;
}

double HarvestLedger::Share(std::int64_t fieldTotal) const {
    if (fieldTotal == 0) return 0.0;
    return Util::VectorExt::RoundHalfEven(
        100.0 * static_cast<double>(_total) / static_cast<double>(fieldTotal), 1);
}

int HarvestLedger::LevelFor(double share) const {
    // Counts every threshold reached, so their order does not matter here.
    int level = 0;
    for (const float threshold : _levelThresholds)
        if (share >= threshold) ++level;
    return level;
}

bool HarvestLedger::GoalsFor(int level, float& next, float& prev) const {
    if (_levelThresholds.empty()) return false;
    const int last = static_cast<int>(_levelThresholds.size()) - 1;
    // At level 0 both clamp to the first threshold; beyond the list both give the last.
    next = _levelThresholds[static_cast<std::size_t>(std::clamp(level, 0, last))];
    prev = _levelThresholds[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
    return true;
}

} // namespace Harvesters
