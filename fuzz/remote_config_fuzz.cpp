// The remote-configuration document, as the last good server document (the
// cache a failed fetch falls back to) and as the local override file: neither
// throws, and every typed read of every key gives a usable value.
#include "FuzzSupport.h"

#include "engine/services/RemoteConfigClient.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace {

void ReadEveryKey(const Engine::RemoteConfigClient& client, const nlohmann::json& doc) {
    // The keys the game reads, plus every key of the document.
    std::vector<std::string> keys = {"ABTestGroup",
                                     "ABTestName",
                                     "Ads_InterstitialTimer",
                                     "Ads_Interstitial_Sessions",
                                     "GameOver_AdsMultiplierChance",
                                     "RateUs_ShowAfterSessions"};
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it)
            keys.push_back(it.key());
    for (const std::string& key : keys) {
        client.HasValue(key);
        client.GetInt(key, 7);
        client.GetLong(key, 7);
        const float f = client.GetFloat(key, 7.0f);
        if (!std::isfinite(f)) Fuzz::Finding("GetFloat gave a number that is not finite for " + key);
        client.GetBool(key, true);
        client.GetString(key, "x");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(Fuzz::Bytes(data, size));
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const std::filesystem::path dir = Fuzz::ScratchDir();
    const std::filesystem::path cache = dir / "remote_config_cache.json";
    const std::filesystem::path override = dir / "remote_config_override.json";
    try {
        // As the cached server document: no URL, so the fetch falls back to it.
        Fuzz::WriteFile(cache, text);
        std::filesystem::remove(override);
        {
            Engine::RemoteConfigSettings settings;
            settings.CacheFile = cache;
            Engine::RemoteConfigClient client(settings);
            const Engine::ConfigResponse r = client.FetchAndWait();
            const bool usable = doc.is_object();
            if ((r.Origin == Engine::ConfigOrigin::Cached) != usable)
                Fuzz::Finding(std::string("a cached document ") + (usable ? "refused" : "taken") +
                              " though it is " + (usable ? "" : "not ") + "a JSON object");
            ReadEveryKey(client, doc);
        }
        // As the override file, over an empty cache.
        std::filesystem::remove(cache);
        Fuzz::WriteFile(override, text);
        {
            Engine::RemoteConfigSettings settings;
            settings.OverrideFile = override;
            Engine::RemoteConfigClient client(settings);
            ReadEveryKey(client, doc);
            client.FetchAndWait();
            ReadEveryKey(client, doc);
        }
    } catch (const std::exception& e) {
        Fuzz::Finding(std::string("the client threw: ") + e.what());
    }
    return 0;
}
