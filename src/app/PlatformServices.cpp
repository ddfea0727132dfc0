/*
 * Sets up the locale tables, adverts, network check, store page and analytics of a run, then puts
 * their objects into a scene. The constructor loads and checks the settings first, lays the
 * command-line values over them, and builds the services from the result. Install wires those
 * finished services into scene objects. The resource root and the culture are static state shared
 * with the localization code: the constructor sets them up and the destructor clears them.
 */
#include "app/PlatformServices.h"

#include "app/CommandLine.h"
#include "app/SystemStorePage.h"

#include "analytics/AnalyticsServices.h"
#include "monetization/AdsBlocker.h"
#include "monetization/AdsController.h"
#include "progress/ContentError.h"
#include "progress/CultureManager.h"
#include "progress/Locale.h"
#include "progress/LocalizationLoader.h"
#include "progress/Settings.h"
#include "progress/SupportedCultures.h"

#include "engine/scene/Scene.h"
#include "engine/services/HouseAdService.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/StorePage.h"

#include "harvesters/PlayerNames.h"
#include "ui/RateUsScreen.h"

#include <fstream>
#include <iterator>

namespace App {

namespace {
std::string CultureList() {
    std::string list;
    for (std::string_view c : Progress::SupportedCultures::Cultures) {
        if (!list.empty()) list += ", ";
        list += c;
    }
    return list;
}
} // namespace

PlatformServices::PlatformServices(PlatformOptions options) : _options(std::move(options)) {
    // The locale tables: the English one must be there; --culture must name one that is.
    Progress::LocalizationLoader::SetResourceRoot(_options.AssetsDir);
    // The culture is static, so one left by an earlier instance in this process is dropped before
    // the tables are checked.
    Progress::CultureManager::Reset();
    if (!Progress::LocalizationLoader::LoadCheckCulture(Progress::SupportedCultures::English))
        throw Progress::ContentError("assets/Localization/en-US/locale", "", "missing or unreadable");
    // A wrong --culture is a mistake on the command line, not broken content, hence the other
    // exception type and the list of valid names.
    if (_options.Culture && !Progress::LocalizationLoader::LoadCheckCulture(*_options.Culture))
        throw CommandLineError("--culture " + *_options.Culture +
                               ": no locale table for this culture (there are " + CultureList() + ")");

    Analytics::AnalyticsSettings analytics = Analytics::AnalyticsSettings::Load(_options.AssetsDir);
    _adsConfig = Monetization::AdsConfig::Load(_options.AssetsDir);
    if (_options.AdsPolicy) {
        auto outcome = Engine::HouseAdService::ParseOutcome(*_options.AdsPolicy);
        if (!outcome)
            throw CommandLineError("--ads " + *_options.AdsPolicy +
                                   ": expected fill, nofill, fail-display, close-early or click");
        // Only the outcome is replaced; the other house-ad settings stay as loaded. This must come
        // before the service is built from _adsConfig.House below.
        _adsConfig.House.Outcome = *outcome;
    }
    _ads = std::make_unique<Engine::HouseAdService>(_adsConfig.House);
    if (_options.Headless) {
        _network = std::make_unique<Engine::FixedNetworkReachability>(true);
        _storePage = std::make_unique<Engine::RecordingStorePage>();
    } else {
        _network = std::make_unique<Engine::SystemNetworkReachability>();
        _storePage = std::make_unique<SystemStorePage>();
    }
    _analytics = std::make_unique<Analytics::AnalyticsServices>(std::move(analytics), _options.DataDir);
}

// Analytics stops while every member still exists. The static reporter, resource root and culture
// are then cleared, because they would otherwise outlive this object.
PlatformServices::~PlatformServices() {
    Stop();
    Monetization::AdsController::SetStartedReporter({});
    Progress::LocalizationLoader::SetResourceRoot({});
    Progress::CultureManager::Reset();
}

void PlatformServices::Install(Engine::Scene& scene, Progress::LevelsSettings& levels,
                               const Progress::MonetizationSettings& monetization) {
    // The rating prompt builds the store page from this identifier: it must be one.
    if (const Progress::UISettings* ui = Progress::Settings::UISettings) {
        // Checked before any object is created, so a bad identifier leaves the scene untouched.
        // Without UISettings the check is skipped.
        const std::string id = ui->GetString(UI::RateUsScreen::StoreAppIdKey);
        if (!Engine::IsStoreAppId(id))
            throw Progress::ContentError(
                "assets/settings.json", std::string("UISettings.") + UI::RateUsScreen::StoreAppIdKey,
                "\"" + id + "\" is not an app identifier (letters, digits, '.' and '_')");
    }
    Engine::SceneObject& locale = scene.CreateObject("Locale");
    locale.AddComponent<Progress::Locale>();
    // The override goes in before ReloadResources, so that the reload runs with the chosen
    // culture.
    if (_options.Culture) Progress::CultureManager::SetCurrentCulture(*_options.Culture);
    Progress::LocalizationLoader::ReloadResources();

    Engine::SceneObject& ads = scene.CreateObject("Ads");
    // Both components are added and wired while the object is inactive, so neither is active
    // before Configure has run and _root is set.
    ads.SetActive(false);
    ads.AddComponent<Monetization::AdsController>().Configure(*_ads, *_network, _adsConfig.Units,
                                                              &monetization);
    Engine::SceneObject& overlay = scene.CreateObject("AdsBlockerOverlay", &ads);
    ads.AddComponent<Monetization::AdsBlocker>()._root = &overlay;
    ads.SetActive(true);

    _analytics->Install(scene, &levels);
}

std::string PlatformServices::ShownCharacters() const {
    std::string text;
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception; ASCII and the rival names are still returned.
    std::error_code ec;
    const std::filesystem::path dir = _options.AssetsDir / Progress::LocalizationLoader::LocalizationDir;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const auto path =
            Progress::LocalizationLoader::ConstructCulturePath(entry.path().filename().string());
        // Entries whose file name gives no culture path are not locale tables.
        if (!path) continue;
        Progress::LocaleTable table;
        std::ifstream in(*path, std::ios::binary);
        Progress::LocalizationLoader::Parse(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), table);
        // Keys are left out because only values are shown. Repeated characters stay: the result is
        // concatenated text, not a set.
        for (const auto& [key, value] : table)
            text += value;
    }
    const auto names =
        Harvesters::PlayerNames::LoadFile(_options.AssetsDir / Harvesters::PlayerNames::DefaultFile);
    for (const std::string& name : names.Names())
        text += name;
    // Control characters are stripped before a text is shown.
    std::erase_if(text, [](char c) { return (c >= 0 && c < ' ') || c == 0x7F; });
    // Bytes of multi-byte characters survive the filter: where char is signed they are negative
    // and fail c >= 0, otherwise they are 0x80 or more.
    return text;
}

// The destructor calls this too, so after an explicit call AnalyticsServices::Stop runs a second
// time.
void PlatformServices::Stop() {
    if (_analytics) _analytics->Stop();
}

} // namespace App
