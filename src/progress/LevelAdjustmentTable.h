#pragma once
// Maps the level numbers that older versions stored to today's level ids.
#include <string>
#include <unordered_map>
#include <vector>

namespace Progress {

class LevelAdjustmentTable {
public:
    struct AdjustData {
        int From = 0;   // level number of an older version
        std::string To; // level id today
    };

    std::vector<AdjustData> _data;

    // Builds the lookup once; a later From wins.
    void Initialize();
    const std::unordered_map<int, std::string>& AdjustLookup();
    // The To of the last entry; throws std::out_of_range on an empty table.
    const std::string& LastLevel() const;

private:
    std::unordered_map<int, std::string> _lookup;
    bool _isInitialized = false;
};

} // namespace Progress
