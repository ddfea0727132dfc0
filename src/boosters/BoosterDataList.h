#pragma once
// The booster catalogue: every booster definition of the game, and the look-up
// by id that Initialize builds once.
#include "boosters/BoosterId.h"

#include <unordered_map>
#include <vector>

namespace Boosters {

class BoosterBaseData;

class BoosterDataList {
public:
    // Every definition, in catalogue order (not owned: the booster content keeps them).
    std::vector<BoosterBaseData*> _boosters;

    // Builds the look-up (a later duplicate id replaces an earlier one) and marks
    // the list initialised; nothing when it already is, even if _boosters changed.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }

    const std::vector<BoosterBaseData*>& Boosters() const { return _boosters; }
    const std::unordered_map<BoosterId, BoosterBaseData*>& Lookup() const { return _boosterLookup; }
    // The definition of id, or nullptr (also before Initialize).
    BoosterBaseData* Find(const BoosterId& id) const;

private:
    std::unordered_map<BoosterId, BoosterBaseData*> _boosterLookup;
    bool _isInitialized = false;
};

} // namespace Boosters
