/*
 * Turns the authored number-to-id pairs into a hash lookup on first use and keeps it, so later
 * edits to _data do not reach the lookup, while LastLevel reads _data directly.
 */
#include "progress/LevelAdjustmentTable.h"

#include <stdexcept>

namespace Progress {

void LevelAdjustmentTable::Initialize() {
    if (_isInitialized) return;
    _lookup.clear();
    for (const AdjustData& d : _data)
        _lookup[d.From] = d.To;
    _isInitialized = true;
}

const std::unordered_map<int, std::string>& LevelAdjustmentTable::AdjustLookup() {
    Initialize();
    return _lookup;
}

const std::string& LevelAdjustmentTable::LastLevel() const {
    if (_data.empty()) throw std::out_of_range("LevelAdjustmentTable::LastLevel on an empty table");
    return _data.back().To;
}

} // namespace Progress
