#pragma once
// A booster group (designer data, assets/boosters/groups.json): the boosters a
// level may offer when the group is drawn for a match.
#include "boosters/BoosterSettings.h"

#include <string>
#include <vector>

namespace Boosters {

class BoosterGroupData {
public:
    std::string _id;
    std::vector<BoosterSettings> _availableBoosters;

    const std::string& Id() const { return _id; }
    const std::vector<BoosterSettings>& AvailableBoosters() const { return _availableBoosters; }
};

} // namespace Boosters
