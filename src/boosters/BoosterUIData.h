#pragma once
// Payload of Hub.UpdateBoosterUI: the booster the user's panel should show.
#include "boosters/BoosterId.h"

namespace Boosters {

// 64 bytes
struct BoosterUIData {
    BoosterId Id;
};

} // namespace Boosters
