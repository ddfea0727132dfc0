#pragma once
// A generated field layout is described by a short recipe kept in the layout's
// "authoring" block: the playable size, the tile size, how the plant groups
// split the field, the inner blocks, and the grid of harvester spawn points.
// Expanding it gives every wall, zone, tile origin, spawn point and booster
// area of the layout.
#include "field/FieldLayout.h"

#include <nlohmann/json.hpp>

#include <string>

namespace FieldGen {

// Builds the layout named name from recipe; file names the layout in errors
// (Progress::ContentError on a bad recipe, e.g. a spawn point inside a block
// or two spawn points whose straight starts come too close).
Field::FieldLayout ExpandFieldRecipe(const std::string& name, const nlohmann::json& recipe,
                                     const std::string& file);

} // namespace FieldGen
