#pragma once
// One booster of a booster group: how likely it is among the level's boosters,
// how often a pick-up of it is an advert-bonus one, and the wait before it
// spawns once it was chosen next. A plain value; two records are equal when all
// five fields are (they serve as table keys).
namespace Boosters {

class BoosterBaseData;

// 24 bytes
struct BoosterSettings {
    const BoosterBaseData* Booster = nullptr;
    // Relative weight among the boosters of the level (> 0).
    float ChanceWeight = 0.0f;
    // Probability 0..1 that a spawned pick-up of it is advert-based.
    float AdsChance = 0.0f;
    // Seconds, once chosen next, before it spawns (min <= max).
    float DelayBeforeSpawnMin = 0.0f;
    float DelayBeforeSpawnMax = 0.0f;

    friend bool operator==(const BoosterSettings&, const BoosterSettings&) = default;
};

} // namespace Boosters
