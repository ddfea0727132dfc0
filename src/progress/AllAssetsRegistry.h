#pragma once
// The registry of all identified assets of the game.
#include "progress/AssetRegistry.h"

namespace Progress {

class AllAssetsRegistry : public AssetRegistry<IdentifiedAsset> {};

} // namespace Progress
