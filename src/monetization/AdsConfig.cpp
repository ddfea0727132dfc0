/*
 * Reads the advert settings from a JSON file into an AdsConfig and stops at the first problem by
 * throwing a ContentError. Load walks the document from the top: the required ad-unit ids and SDK
 * key, then the optional house section, then the optional creatives. The small helpers check one
 * value each and build the error from the key path they are given. They take the file name from a
 * thread-local string, so Load sets that before anything else.
 */
#include "monetization/AdsConfig.h"

#include "progress/ContentError.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Monetization {

namespace {
// The file being read, named in every error.
thread_local std::string File;

// Rejects misspelt keys, which would otherwise go unnoticed wherever a missing key falls back to a
// default. The path is the prefix of the object, with its trailing dot, so that prefix and key
// join into one full key path.
void OnlyKnownKeys(const nlohmann::json& object, const std::string& path,
                   std::initializer_list<const char*> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known)
            found = found || it.key() == k;
        // An empty key is shown as "" so the path still names it.
        if (!found)
            throw Progress::ContentError(File, path + (it.key().empty() ? "\"\"" : it.key()), "unknown key");
    }
}

// Prints the offending value as JSON, so a text appears in quotes and a missing key, passed as a
// default json, appears as null.
[[noreturn]] void Bad(const std::string& keyPath, const std::string& expected, const nlohmann::json& found) {
    throw Progress::ContentError(File, keyPath, "expected " + expected + ", found " + found.dump());
}

std::string Text(const nlohmann::json& doc, const std::string& key, const std::string& path) {
    // The contains test must come first, because operator[] on a const json object is undefined
    // for a missing key.
    if (!doc.contains(key) || !doc[key].is_string())
        Bad(path, "a text", doc.contains(key) ? doc[key] : nlohmann::json());
    return doc[key].get<std::string>();
}

// Here path is only the prefix, such as "house.", and the key is added to it for the error. Text,
// in contrast, takes the full path. An absent key gives the fallback without a range check.
double Seconds(const nlohmann::json& doc, const char* key, const std::string& path, double fallback) {
    if (!doc.contains(key)) return fallback;
    const nlohmann::json& v = doc[key];
    // The type test comes first because get<double> throws nlohmann's own exception on a text or a
    // list. Both ends, 0 and 600, are accepted.
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 600.0)
        Bad(path + key, "seconds from 0 to 600", v);
    return v.get<double>();
}
} // namespace

// Tests only the length and the characters; capitals A to F are refused.
bool AdsConfig::IsAdUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool AdsConfig::IsSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

AdsConfig AdsConfig::Load(const std::filesystem::path& assetsDir) {
    // Set before the first check, since every error below names this file.
    File = (assetsDir / FileName).string();
    std::ifstream in(assetsDir / FileName);
    if (!in) throw Progress::ContentError(File, "", "missing or unreadable");
    nlohmann::json doc;
    try {
        // A syntax error, or an empty file, makes parse throw; it is turned into a ContentError so
        // that the message names the file.
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw Progress::ContentError(File, "", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) Bad("", "an object", doc);
    OnlyKnownKeys(doc, "",
                  {"sdkKey", "bannerAdUnit", "interstitialAdUnit", "rewardedAdUnit", "house", "creatives"});

    AdsConfig config;
    config.Units.Banner = Text(doc, "bannerAdUnit", "bannerAdUnit");
    config.Units.Interstitial = Text(doc, "interstitialAdUnit", "interstitialAdUnit");
    config.Units.Rewarded = Text(doc, "rewardedAdUnit", "rewardedAdUnit");
    // This runs after all three ids have been read, so a missing rewarded id is reported before a
    // malformed banner id. The pairs hold pointers into config, so the stored values themselves
    // are checked.
    for (auto [key, value] : {std::pair{"bannerAdUnit", &config.Units.Banner},
                              std::pair{"interstitialAdUnit", &config.Units.Interstitial},
                              std::pair{"rewardedAdUnit", &config.Units.Rewarded}})
        if (!IsAdUnitId(*value)) Bad(key, "16 lowercase hexadecimal characters", *value);
    config.Units.SdkKey = Text(doc, "sdkKey", "sdkKey");
    if (!IsSdkKey(config.Units.SdkKey)) // a key is not repeated in messages
        throw Progress::ContentError(File, "sdkKey", "expected 86 letters, digits, \"-\" and \"_\"");

    // Without this section config.House keeps the defaults of HouseAdSettings. The same goes for
    // each key left out inside it, as the current value is passed as the fallback.
    if (doc.contains("house")) {
        const nlohmann::json& house = doc["house"];
        if (!house.is_object()) Bad("house", "an object", house);
        OnlyKnownKeys(house, "house.",
                      {"outcome", "initialiseSeconds", "loadSeconds", "rewardedSeconds",
                       "interstitialSeconds", "actAfterSeconds"});
        Engine::HouseAdSettings& h = config.House;
        if (house.contains("outcome")) {
            // A value that is not a text becomes nullopt too, so a wrong type and an unknown word
            // end in the same error.
            auto outcome = house["outcome"].is_string()
                               ? Engine::HouseAdService::ParseOutcome(house["outcome"].get<std::string>())
                               : std::nullopt;
            if (!outcome)
                Bad("house.outcome", "one of fill, nofill, fail-display, close-early, click",
                    house["outcome"]);
            h.Outcome = *outcome;
        }
        h.InitialiseSeconds = Seconds(house, "initialiseSeconds", "house.", h.InitialiseSeconds);
        h.LoadSeconds = Seconds(house, "loadSeconds", "house.", h.LoadSeconds);
        h.RewardedSeconds = Seconds(house, "rewardedSeconds", "house.", h.RewardedSeconds);
        h.InterstitialSeconds = Seconds(house, "interstitialSeconds", "house.", h.InterstitialSeconds);
        h.ActAfterSeconds = Seconds(house, "actAfterSeconds", "house.", h.ActAfterSeconds);
    }

    if (doc.contains("creatives")) {
        const nlohmann::json& list = doc["creatives"];
        if (!list.is_array()) Bad("creatives", "a list", list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The index counts from zero, so a bad target in the second entry is reported as
            // creatives[1].target.
            const std::string path = "creatives[" + std::to_string(i) + "]";
            const nlohmann::json& c = list[i];
            if (!c.is_object()) Bad(path, "an object", c);
            OnlyKnownKeys(c, path + ".", {"id", "promotes", "target", "titleKey", "background"});
            Engine::AdCreative creative;
            creative.Id = Text(c, "id", path + ".id");
            creative.Promotes = Text(c, "promotes", path + ".promotes");
            // The comparison is exact, so "Level" is refused.
            if (creative.Promotes != "level" && creative.Promotes != "skin")
                Bad(path + ".promotes", "\"level\" or \"skin\"", c["promotes"]);
            creative.Target = Text(c, "target", path + ".target");
            creative.TitleKey = Text(c, "titleKey", path + ".titleKey");
            if (c.contains("background")) {
                const nlohmann::json& bg = c["background"];
                // The list type and the size are settled before any element is read, and ok stops
                // the loop at the first bad element. A fraction such as 12.5 fails
                // is_number_integer.
                bool ok = bg.is_array() && bg.size() == 4;
                for (std::size_t k = 0; ok && k < 4; ++k)
                    ok = bg[k].is_number_integer() && bg[k].get<int>() >= 0 && bg[k].get<int>() <= 255;
                if (!ok) Bad(path + ".background", "four whole numbers from 0 to 255", bg);
                // Copied only after all four numbers have passed, in the order they stand in the
                // file.
                for (std::size_t k = 0; k < 4; ++k)
                    creative.Background[k] = static_cast<std::uint8_t>(bg[k].get<int>());
            }
            // Reached only when each check on the entry has passed; creatives keep the order of
            // the file.
            config.House.Creatives.push_back(std::move(creative));
        }
    }
    return config;
}

} // namespace Monetization
