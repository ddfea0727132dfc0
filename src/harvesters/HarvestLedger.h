#pragma once
// The books of one harvester's life: harvest value gathered per crop kind,
// the loads that became trucks, the resource units counted, the share of the
// field's crop and the level it earns. No world access: the harvester turns
// what the ledger reports into trucks, signals and a reel size.
#include "harvesters/GatheredCropsData.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Progress {
class PlantData;
}

namespace Harvesters {

class HarvestLedger {
public:
    // Top level of a harvester.
    static constexpr int MaxLevel = 4;

    // What booking one harvest made of it.
    struct Booked {
        // Loads that became full: one new truck each.
        int Trucks = 0;
        // Resource units reached, counted at the base load size (a doubled truck is worth two).
        int Units = 0;
        // False when the base load size is not positive: the value is booked, nothing is loaded.
        bool Loaded = true;
    };

    // A fresh life's tuning: the share each level needs and the base load size of a truck.
    void SetTuning(const std::vector<float>& levelThresholds, std::int64_t amountPerTruck);
    // Forgets every tally and the total.
    void Clear();
    // Room for cropKinds tallies, so a match on the field never grows the list.
    void Reserve(std::size_t cropKinds) { _gathered.reserve(cropKinds); }

    // Books value of kind (not null).
    Booked Gather(const Progress::PlantData* kind, std::int64_t value);
    // One truck cut away: its load leaves the total, and kind's tallies (never below 0); kind may be null.
    void Unload(const Progress::PlantData* kind);
    // Takes each kind's part load (what is not in a truck) off its tally and hands it to spill(kind, rest),
    // in the order the kinds were first gathered; nothing without a positive load size.
    template <class Spill> void SpillPartLoads(Spill&& spill);

    // Percentage of fieldTotal gathered, rounded half-even to one decimal; 0 when fieldTotal is 0.
    double Share(std::int64_t fieldTotal) const;
    // How many level thresholds share reaches.
    int LevelFor(double share) const;
    // The thresholds of level (next) and the one below it (prev), clamped to the list; false without any.
    bool GoalsFor(int level, float& next, float& prev) const;

    std::int64_t TotalHarvested() const { return _total; }
    std::int64_t InitialAmountPerTruck() const { return _amountPerTruck; }
    // Harvest value one truck carries: the base load size × the multiplier.
    std::int64_t AmountPerTruck() const { return _amountPerTruck * _multiplier; }
    int AmountPerTruckMultiplier() const { return _multiplier; }
    void SetAmountPerTruckMultiplier(int multiplier) { _multiplier = multiplier; }
    // The tally of kind; nullptr when none was gathered.
    const GatheredCropsData* Of(const Progress::PlantData* kind) const;
    // Every tally, in the order the kinds were first gathered.
    const std::vector<std::pair<const Progress::PlantData*, GatheredCropsData>>& All() const {
        return _gathered;
    }

private:
    GatheredCropsData& TallyOf(const Progress::PlantData* kind);

    std::vector<float> _levelThresholds;
    std::int64_t _amountPerTruck = 750;
    int _multiplier = 1;
    std::int64_t _total = 0;
    // Per crop kind, in the order first gathered (the spill's random draws follow it).
    std::vector<std::pair<const Progress::PlantData*, GatheredCropsData>> _gathered;
};

template <class Spill> void HarvestLedger::SpillPartLoads(Spill&& spill) {
    const std::int64_t load = AmountPerTruck();
    if (load <= 0) return;
    for (auto& [kind, g] : _gathered) {
        const std::int64_t rest = g.ModifiedValue % load;
        if (rest <= 0 || !kind) continue;
        spill(*kind, rest);
        // Spilled once: a second spill of the same life finds nothing left.
        g.ModifiedValue -= rest;
    }
}

} // namespace Harvesters
