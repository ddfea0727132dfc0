/*
 * Starts the attribution service at most once, after the adverts report ready. Awake only
 * subscribes; StartService then reads the key and id that Configure stored, so Configure has to
 * run before the signal fires. A key that fails the check leaves the controller unstarted, and a
 * later signal tries again.
 */
#include "analytics/AppsFlyerAnalyticsController.h"

#include "core/signals/Hub.h"

#include "engine/app/Log.h"
#include "engine/services/EventLogSink.h"

#include <nlohmann/json.hpp>

namespace Analytics {

bool AppsFlyerAnalyticsController::IsValidKey(const std::string& key) {
    if (key.size() != 22) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void AppsFlyerAnalyticsController::Configure(std::string key, std::string itunesId) {
    _key = std::move(key);
    _itunesId = std::move(itunesId);
}

void AppsFlyerAnalyticsController::Awake() {
    _trackingReady = Core::Hub::AdsTrackingReady.Subscribe([this] { StartService(); });
}

void AppsFlyerAnalyticsController::OnDestroy() {
    // The subscribed lambda holds this, so the subscription must not outlive the controller.
    _trackingReady.Dispose();
}

void AppsFlyerAnalyticsController::StartService() {
    if (_started) return;
    if (!IsValidKey(_key)) {
        Engine::Log::Warn("AppsFlyer: no developer key in this build's settings; attribution not started");
        return;
    }
    // Set even without a service: Started() tells that the key was accepted, not that a record was
    // written.
    _started = true;
    // The key is a secret of the build: the record says only that one was used.
    if (_service)
        _service->Append("start", nlohmann::ordered_json{{"app_id", _itunesId}, {"dev_key_set", true}});
}

} // namespace Analytics
