#pragma once
// The analytics record of an advert the game asked for (Hub.TrackAdWatched).
#include <string>

namespace Analytics {

enum class AdsType { Interstitial = 0, Reward = 1, Banner = 2 };

struct AdsWatchedTrackingData {
    static constexpr const char* Watched = "watched";
    static constexpr const char* Clicked = "clicked";
    static constexpr const char* Cancelled = "cancelled";

    AdsType Type = AdsType::Reward;
    std::string Placement;
    std::string Result;
};

} // namespace Analytics
