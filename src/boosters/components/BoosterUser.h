#pragma once
// The detector tag of booster collectors; the type lives in the detection folder
// so harvester templates can tag their head boxes.
#include "detection/BoosterUser.h"

namespace Boosters::Components {

using Detection::Components::BoosterUser;

} // namespace Boosters::Components
