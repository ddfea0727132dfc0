// The advert set-up and house-ad creatives (assets/ads/house_ads.json).
#include "AssetFileTarget.h"

#include "monetization/AdsConfig.h"

// Has the input stand in for the file AdsConfig names, then loads by asset folder, since that
// loader takes the folder and not a path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile(Monetization::AdsConfig::FileName, data, size,
                       [](const std::filesystem::path& assets, const std::filesystem::path&) {
                           Monetization::AdsConfig::Load(assets);
                       });
    return 0;
}
