/*
 * Asks the remote configuration client for values and copies the A/B group and test names into
 * GameData when an answer arrives. Init stores the client and subscribes before it fetches, and
 * the answer comes back through UpdateABGroup. The static client pointer is also the on/off
 * switch: while it is null, fetches and updates do nothing.
 */
#include "progress/RemoteConfigUpdater.h"

#include "engine/services/PreferencesStore.h"
#include "engine/services/RemoteConfigClient.h"
#include "progress/GameData.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace Progress {

void RemoteConfigUpdater::Init(Engine::RemoteConfigClient& client, std::string deviceId) {
    // Drops the earlier subscription, so a repeated Init does not handle each answer twice.
    s_fetchCompleted.Dispose();
    s_client = &client;
    s_deviceId = std::move(deviceId);
    s_fetchCompleted = client.FetchCompleted().Subscribe(
        [](const Engine::ConfigResponse& response) { UpdateABGroup(response); });
    FetchWithDeviceId();
}

void RemoteConfigUpdater::FetchWithDeviceId() {
    if (!s_client) return;
    s_client->SetCustomUserId(s_deviceId);
    s_client->FetchAsync({{"platform", Platform}});
}

void RemoteConfigUpdater::FetchWithRandomId() {
    if (!s_client) return;
    // Not a game draw: the id must differ between installs, not repeat with a seed.
    std::random_device device;
    // The cast makes the number signed, so an id may carry a minus: 4294967295 becomes "-1".
    s_client->SetCustomUserId(std::to_string(static_cast<std::int32_t>(device())));
    s_client->FetchAsync({{"platform", Platform}});
}

void RemoteConfigUpdater::UpdateABGroup(const Engine::ConfigResponse& response) {
    // An answer of another origin leaves the stored assignment as it was.
    if (response.Origin != Engine::ConfigOrigin::Server || !s_client) return;
    std::string group = s_client->GetString("ABTestGroup");
    std::string test = s_client->GetString("ABTestName");
    GameData::GetOrCreateInstance();
    GameData::SetCurrentABGroup(std::move(group));
    GameData::SetCurrentABTest(std::move(test));
    GameData::UpdateABCombined();
}

std::string RemoteConfigUpdater::DeviceId(Engine::PreferencesStore& preferences) {
    const char* key = "device_id";
    std::string id = preferences.GetString(key);
    if (!id.empty()) return id;
    std::random_device device;
    // Four 32-bit numbers at eight hex digits each make 32 characters, plus the terminator.
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
    id = text;
    preferences.SetString(key, id);
    return id;
}

void RemoteConfigUpdater::ResetForTests() {
    s_fetchCompleted.Dispose();
    s_client = nullptr;
    s_deviceId.clear();
}

} // namespace Progress
