#pragma once
// The analytics record of a skin group unlocked (Hub.TrackSkinUnlocked).
#include <string>

namespace Analytics {

struct SkinUnlockTrackingData {
    std::string SkinType;
    std::string SkinName;
    std::string SkinRarity;
    std::string UnlockType;
};

} // namespace Analytics
