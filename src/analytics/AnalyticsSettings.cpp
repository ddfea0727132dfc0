/*
 * Turns the analytics JSON file into an AnalyticsSettings, or throws a ContentError at the first
 * thing it rejects. Load starts from the defaults, parses the document, refuses unknown keys, then
 * reads key by key through small typed readers that leave the default in place when a key is
 * absent. Values with a narrower form are checked right after they are read. The result is a local
 * returned only at the end, so a caller never sees half-read settings.
 */
#include "analytics/AnalyticsSettings.h"

#include "analytics/AppsFlyerAnalyticsController.h"
#include "progress/ContentError.h"

#include "engine/services/EventUploader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Analytics {

namespace {
// Dumping as JSON keeps the quotes, so an error tells the text "50" from the number 50.
std::string Shown(const nlohmann::json& value) {
    return value.dump();
}
} // namespace

AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& assetsDir) {
    AnalyticsSettings settings;
    const std::filesystem::path path = assetsDir / FileName;
    const std::string file = path.string();
    std::ifstream in(path);
    // A file that exists but cannot be opened also ends here and gives the defaults.
    if (!in) return settings;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw Progress::ContentError(file, "", std::string("not valid JSON: ") + e.what());
    }
    // Must come before the key loop and the readers, which look values up by name and need an
    // object.
    if (!doc.is_object()) throw Progress::ContentError(file, "", "expected an object, found " + Shown(doc));
    static const char* const known[] = {"controllers",    "firebase",        "collectorUrl", "batchSize",
                                        "maxOutboxLines", "appsFlyerDevKey", "appStoreId",   "enableDebug"};
    // Without this a misspelt "batchsize" would silently leave the batch size at 50. A new setting
    // needs its key in the list above as well as a reader below.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            throw Progress::ContentError(file, it.key().empty() ? "\"\"" : it.key(),
                                         "unknown key"); // "" still names it

    // The contains test comes first because operator[] on a non-const document would insert a null
    // for a missing key.
    auto text = [&](const char* key, std::string& out) {
        if (!doc.contains(key)) return;
        if (!doc[key].is_string())
            throw Progress::ContentError(file, key, "expected a text, found " + Shown(doc[key]));
        out = doc[key].get<std::string>();
    };
    // Both bounds are allowed. The range is tested as long long before narrowing, so 5000000000 is
    // refused instead of being cut down to some int; 50.0 is refused too, since it is not stored
    // as an integer.
    auto count = [&](const char* key, int& out, int low, int high) {
        if (!doc.contains(key)) return;
        const nlohmann::json& v = doc[key];
        if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
            throw Progress::ContentError(file, key,
                                         "expected a whole number from " + std::to_string(low) + " to " +
                                             std::to_string(high) + ", found " + Shown(v));
        out = v.get<int>();
    };
    auto flag = [&](const char* key, bool& out) {
        if (!doc.contains(key)) return;
        if (!doc[key].is_boolean())
            throw Progress::ContentError(file, key, "expected true or false, found " + Shown(doc[key]));
        out = doc[key].get<bool>();
    };

    if (doc.contains("controllers")) {
        const nlohmann::json& list = doc["controllers"];
        if (!list.is_array())
            throw Progress::ContentError(file, "controllers",
                                         "expected a list of service names, found " + Shown(list));
        // A list in the file replaces the default four instead of adding to them, so an empty list
        // leaves no controllers.
        settings.Controllers.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string keyPath = "controllers[" + std::to_string(i) + "]";
            const nlohmann::json& name = list[i];
            // The is_string test must stay first: get<std::string> throws the library's own
            // exception on other types, which would bypass ContentError.
            bool known = name.is_string() && std::find(std::begin(KnownServices), std::end(KnownServices),
                                                       name.get<std::string>()) != std::end(KnownServices);
            if (!known)
                throw Progress::ContentError(
                    file, keyPath,
                    "expected one of appmetrica, gameanalytics, appsflyer, facebook, found " + Shown(name));
            // Order is kept and repeats are refused: facebook, appsflyer, facebook fails at
            // controllers[2].
            if (std::find(settings.Controllers.begin(), settings.Controllers.end(),
                          name.get<std::string>()) != settings.Controllers.end())
                throw Progress::ContentError(file, keyPath, "service listed twice: " + Shown(name));
            settings.Controllers.push_back(name.get<std::string>());
        }
    }
    flag("firebase", settings.Firebase);
    text("collectorUrl", settings.CollectorUrl);
    // An empty address skips the check. A non-empty one can only have come from the document, so
    // the lookup in the message finds an existing key.
    if (!settings.CollectorUrl.empty() && !Engine::EventUploader::IsHttpUrl(settings.CollectorUrl))
        throw Progress::ContentError(file, "collectorUrl",
                                     "expected an http:// or https:// address, found " +
                                         Shown(doc["collectorUrl"]));
    count("batchSize", settings.BatchSize, 1, 1000);
    count("maxOutboxLines", settings.MaxOutboxLines, 1, 1000000);
    text("appsFlyerDevKey", settings.AppsFlyerDevKey);
    if (!settings.AppsFlyerDevKey.empty() &&
        !AppsFlyerAnalyticsController::IsValidKey(settings.AppsFlyerDevKey))
        // The value is a secret: the message does not repeat it.
        throw Progress::ContentError(file, "appsFlyerDevKey", "expected 22 letters and digits");
    text("appStoreId", settings.AppStoreId);
    flag("enableDebug", settings.EnableDebug);
    return settings;
}

} // namespace Analytics
