#pragma once
// One booster spawn area of a field: a marker object under the level's world
// object, its position the area's centre and its local scale x and z the area's
// full size. The play field makes one per area of its layout and hands the areas
// it reads back from them to the booster spawner (Hub.BoosterBoundsReady), so
// the areas move with the world object. Declared with the field, below the
// boosters folder, because the play field builds them.
#include "field/SpawningBounds.h"

namespace Field {

class BoosterSpawningBounds final : public SpawningBounds {};

} // namespace Field
