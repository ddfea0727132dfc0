#pragma once
// A booster group a level lists, resolved from its id, with its weight among
// the level's groups.
namespace Boosters {

class BoosterGroupData;

// 16 bytes
struct BoosterGroupSettings {
    float ChanceWeight = 0.0f;
    const BoosterGroupData* BoosterGroup = nullptr;

    friend bool operator==(const BoosterGroupSettings&, const BoosterGroupSettings&) = default;
};

} // namespace Boosters
