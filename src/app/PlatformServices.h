#pragma once
// The outside services of one run, set up from designer data at start-up:
// the locale table and culture, adverts through our house-ads service, and
// the analytics services writing to the data folder. Bad settings stop
// start-up (a ContentError, or a data error for a bad --culture).
#include "analytics/AnalyticsSettings.h"
#include "monetization/AdsConfig.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class HouseAdService;
class INetworkReachability;
class IStorePage;
class Scene;
} // namespace Engine

namespace Progress {
class LevelsSettings;
class MonetizationSettings;
} // namespace Progress

namespace Analytics {
class AnalyticsServices;
}

namespace App {

struct PlatformOptions {
    std::filesystem::path AssetsDir;
    std::filesystem::path DataDir;
    // --ads: what every advert does ("fill" when not given).
    std::optional<std::string> AdsPolicy;
    // --culture: the culture whose table is shown (the system's when not given).
    std::optional<std::string> Culture;
    // Headless runs answer "online" themselves, so their results never depend on the machine.
    bool Headless = false;
};

class PlatformServices {
public:
    // Loads and checks the settings; throws before anything is created.
    explicit PlatformServices(PlatformOptions options);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Creates the service objects in the scene (before its first frame). Throws
    // Progress::ContentError when the store identifier of the settings is not one.
    void Install(Engine::Scene& scene, Progress::LevelsSettings& levels,
                 const Progress::MonetizationSettings& monetization);
    // Every character a screen may show: the texts of every shipped locale
    // table, every rival name, and printable ASCII (digits, punctuation and
    // the Latin a typed name uses), for the glyph atlas to render at load.
    std::string ShownCharacters() const;
    // Ends uploads, keeping unsent events for the next run.
    void Stop();

    Engine::HouseAdService& Ads() { return *_ads; }
    // Where the rating prompt opens the store page: the system's opener, or a
    // recorder in headless runs (which open nothing outside).
    Engine::IStorePage& StorePage() { return *_storePage; }
    Analytics::AnalyticsServices& AnalyticsFiles() { return *_analytics; }

private:
    PlatformOptions _options;
    Monetization::AdsConfig _adsConfig;
    std::unique_ptr<Engine::HouseAdService> _ads;
    std::unique_ptr<Engine::INetworkReachability> _network;
    std::unique_ptr<Engine::IStorePage> _storePage;
    std::unique_ptr<Analytics::AnalyticsServices> _analytics;
};

} // namespace App
