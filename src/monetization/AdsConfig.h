#pragma once
// The advert set-up of a build (assets/ads/house_ads.json): the ad-unit ids
// and SDK key the mediation service is called with, how our house-ads service
// behaves, and its creatives.
#include "monetization/AdsController.h"

#include "engine/services/HouseAdService.h"

#include <filesystem>

namespace Monetization {

struct AdsConfig {
    static constexpr const char* FileName = "ads/house_ads.json";

    AdUnits Units;
    Engine::HouseAdSettings House;

    static bool IsAdUnitId(const std::string& id);
    static bool IsSdkKey(const std::string& key);
    // Throws Progress::ContentError naming the file, key path and value.
    static AdsConfig Load(const std::filesystem::path& assetsDir);
};

} // namespace Monetization
