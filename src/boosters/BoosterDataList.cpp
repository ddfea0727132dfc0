/*
 * Builds the id look-up from the catalogue on the first Initialize, passing over null entries, and
 * lets Find answer from it without scanning the list.
 */
#include "boosters/BoosterDataList.h"

#include "boosters/BoosterBaseData.h"

namespace Boosters {

void BoosterDataList::Initialize() {
    if (_isInitialized) return;
    _boosterLookup.clear();
    for (BoosterBaseData* booster : _boosters)
        if (booster != nullptr) _boosterLookup[booster->Id()] = booster;
    _isInitialized = true;
}

BoosterBaseData* BoosterDataList::Find(const BoosterId& id) const {
    auto it = _boosterLookup.find(id);
    return it == _boosterLookup.end() ? nullptr : it->second;
}

} // namespace Boosters
