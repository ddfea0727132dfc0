/*
 * Answers typed lookups by key from local entries and the remote configuration. PushLocalDefaults
 * indexes the entries by id, and each getter consults that index first, then the client held by
 * RemoteConfigUpdater. Until the index is built, every key counts as not local.
 */
#include "progress/SettingsRemoteAdapter.h"

#include "engine/services/RemoteConfigClient.h"
#include "progress/RemoteConfigUpdater.h"

#include <spdlog/spdlog.h>

namespace Progress {

void SettingsRemoteAdapter::PushLocalDefaults() {
    // The index points into _localProperties, so adding, removing or reallocating entries there
    // calls for another run of this method.
    LocalLookup.clear();
    for (const LocalSettingsData& item : _localProperties) {
        // emplace leaves an existing id alone, which is what makes the first entry win.
        if (!LocalLookup.emplace(item.Id, &item).second)
            spdlog::warn("{} Contains duplicate of local settings. Id - {} Ignoring.", _name, item.Id);
    }
}

const LocalSettingsData* SettingsRemoteAdapter::FetchLocalData(const std::string& key) const {
    auto it = LocalLookup.find(key);
    return it == LocalLookup.end() ? nullptr : it->second;
}

namespace {
// The remote configuration currently in use, or nullptr before it is set up.
const Engine::RemoteConfigClient* Remote() {
    // Asked anew on each read, so getters work before the client exists and pick it up once it
    // does.
    return RemoteConfigUpdater::Client();
}
} // namespace

float SettingsRemoteAdapter::GetFloat(const std::string& key) const {
    const LocalSettingsData* local = FetchLocalData(key);
    // A local IntValue of 5 without UseRemoteSettings stays 5 whatever the server holds; with it,
    // 5 is only the default passed to the client, or the result when there is no client. The other
    // getters follow the same order.
    if (local && !local->UseRemoteSettings) return local->FloatValue;
    float fallback = local ? local->FloatValue : 0.0f;
    return Remote() ? Remote()->GetFloat(key, fallback) : fallback;
}

int SettingsRemoteAdapter::GetInt(const std::string& key) const {
    const LocalSettingsData* local = FetchLocalData(key);
    if (local && !local->UseRemoteSettings) return local->IntValue;
    int fallback = local ? local->IntValue : 0;
    return Remote() ? Remote()->GetInt(key, fallback) : fallback;
}

bool SettingsRemoteAdapter::GetBool(const std::string& key) const {
    const LocalSettingsData* local = FetchLocalData(key);
    if (local && !local->UseRemoteSettings) return local->BoolValue;
    bool fallback = local ? local->BoolValue : false;
    return Remote() ? Remote()->GetBool(key, fallback) : fallback;
}

std::int64_t SettingsRemoteAdapter::GetLong(const std::string& key) const {
    const LocalSettingsData* local = FetchLocalData(key);
    if (local && !local->UseRemoteSettings) return local->LongValue;
    std::int64_t fallback = local ? local->LongValue : 0;
    return Remote() ? Remote()->GetLong(key, fallback) : fallback;
}

std::string SettingsRemoteAdapter::GetString(const std::string& key) const {
    const LocalSettingsData* local = FetchLocalData(key);
    if (local && !local->UseRemoteSettings) return local->StringValue;
    std::string fallback = local ? local->StringValue : std::string();
    return Remote() ? Remote()->GetString(key, fallback) : fallback;
}

} // namespace Progress
