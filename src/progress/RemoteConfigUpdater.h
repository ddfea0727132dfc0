#pragma once
// Requests the remote configuration at start-up and takes the A/B assignment
// from answers that came from the server.
#include "engine/rx/Subscription.h"

#include <string>

namespace Engine {
class PreferencesStore;
class RemoteConfigClient;
struct ConfigResponse;
} // namespace Engine

namespace Progress {

class RemoteConfigUpdater {
public:
    // The application attribute sent with every request.
    static constexpr const char* Platform = "Android";

    // Run at program load, before the splash screen: subscribes UpdateABGroup to
    // the client's fetch-completed event, then FetchWithDeviceId(). The client
    // must outlive the updater's use (ResetForTests, or program end).
    static void Init(Engine::RemoteConfigClient& client, std::string deviceId);
    // The client in use, or nullptr before Init.
    static Engine::RemoteConfigClient* Client() { return s_client; }

    // Sets the custom user id to the device id and starts a fetch.
    static void FetchWithDeviceId();
    // Same with a random 32-bit number as user id (kept for experiments).
    static void FetchWithRandomId();
    // Stores "ABTestGroup" and "ABTestName" when the answer came from the server.
    static void UpdateABGroup(const Engine::ConfigResponse& response);

    // A stable id for this installation: made once and kept in the preferences
    // under "device_id".
    static std::string DeviceId(Engine::PreferencesStore& preferences);

    // Tests only: unsubscribes and forgets the client.
    static void ResetForTests();

private:
    static inline Engine::RemoteConfigClient* s_client = nullptr;
    static inline std::string s_deviceId;
    static inline Rx::Subscription s_fetchCompleted;
};

} // namespace Progress
