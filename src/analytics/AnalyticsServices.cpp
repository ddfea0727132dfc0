/*
 * Builds the analytics side of a run from the settings: one sink per service, an optional uploader
 * behind it, and the scene objects that feed them. Install creates the controllers and gives each
 * its sink, after which events flow from manager to controller to sink. This object owns the sinks
 * and uploaders while the controllers hold plain pointers to them, so it must outlive their
 * reporting. ReportDrops may be called repeatedly during the run, and Stop ends the uploads.
 */
#include "analytics/AnalyticsServices.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AppMetricaAnalyticsController.h"
#include "analytics/AppsFlyerAnalyticsController.h"
#include "analytics/FacebookAnalyticsController.h"
#include "analytics/FirebaseAnalyticsIntegration.h"
#include "analytics/GameAnalyticsController.h"
#include "monetization/AdsController.h"

#include "engine/app/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/EventLogSink.h"
#include "engine/services/EventUploader.h"

namespace Analytics {

// One session id is made here and handed to each sink, so the files of one run share it.
AnalyticsServices::AnalyticsServices(AnalyticsSettings settings, std::filesystem::path dataDir)
    : _settings(std::move(settings)), _dataDir(std::move(dataDir)),
      _session(Engine::EventLogSink::NewSessionId()) {}

// Runs Stop even if the owner has already called it; the second pass logs only drops that were not
// yet reported.
AnalyticsServices::~AnalyticsServices() {
    Stop();
}

std::filesystem::path AnalyticsServices::EventFile(const std::string& service) const {
    return _dataDir / "analytics" / (service + ".jsonl");
}

// Finds the service by name or creates it on first request. The returned reference stays valid
// when _services grows, because the vector moves the unique_ptr and not the sink itself.
Engine::EventLogSink& AnalyticsServices::Sink(const std::string& service) {
    for (Service& s : _services)
        if (s.Name == service) return *s.Sink;
    Service& s = _services.emplace_back();
    s.Name = service;
    // Without a collector address Uploader stays null and the sink gets a null uploader, so events
    // stay in the local file.
    if (!_settings.CollectorUrl.empty()) {
        Engine::EventUploaderSettings upload;
        upload.Url = _settings.CollectorUrl;
        // The cast relies on the range checked by AnalyticsSettings::Load: a negative int would
        // turn into a huge batch size.
        upload.BatchSize = static_cast<std::size_t>(_settings.BatchSize);
        upload.MaxOutboxLines = static_cast<std::size_t>(_settings.MaxOutboxLines);
        // The outbox has the same file name as the event file but its own folder: "facebook" gives
        // analytics/outbox/facebook.jsonl beside analytics/facebook.jsonl.
        s.Uploader = std::make_unique<Engine::EventUploader>(
            _dataDir / "analytics" / "outbox" / (service + ".jsonl"), upload);
    }
    s.Sink = std::make_unique<Engine::EventLogSink>(EventFile(service), _session, s.Uploader.get());
    return *s.Sink;
}

AnalyticsManager& AnalyticsServices::Install(Engine::Scene& scene, Progress::LevelsSettings* levels) {
    Engine::SceneObject& object = scene.CreateObject("Analytics");
    object.SetActive(false); // wire everything before the first callbacks
    auto& manager = object.AddComponent<AnalyticsManager>();
    manager._enableDebug = _settings.EnableDebug;
    manager.SetLevelsSettings(levels);
    // Adverts report what they start, and tell whether the device is online.
    manager.SetConnectionQuery([] { return Monetization::AdsController::IsConnected(); });
    Monetization::AdsController::SetStartedReporter(
        [](AdsType type, const std::string& placement, const std::string& result) {
            // Looks the manager up on each call instead of capturing it, so a report that comes
            // after the manager is destroyed is dropped.
            if (AnalyticsManager* m = AnalyticsManager::Instance())
                m->VideoAdsStartedEvent(type, placement, result);
        });
    for (const std::string& name : _settings.Controllers) {
        AnalyticsController* controller = nullptr;
        if (name == "appmetrica")
            controller = &object.AddComponent<AppMetricaAnalyticsController>();
        else if (name == "gameanalytics")
            controller = &object.AddComponent<GameAnalyticsController>();
        else if (name == "appsflyer") {
            auto& appsFlyer = object.AddComponent<AppsFlyerAnalyticsController>();
            appsFlyer.Configure(_settings.AppsFlyerDevKey, _settings.AppStoreId);
            controller = &appsFlyer;
        } else if (name == "facebook")
            controller = &object.AddComponent<FacebookAnalyticsController>();
        // A name without a branch above is skipped silently. Load rejects such names, so this
        // matters for a service added to KnownServices but not here.
        if (!controller) continue;
        controller->SetService(&Sink(name));
        manager.analyticsControllers.push_back(controller);
    }
    // Firebase has an object of its own and is not put in analyticsControllers, so the manager's
    // FanOut does not reach it.
    if (_settings.Firebase) {
        Engine::SceneObject& firebaseObject = scene.CreateObject("Firebase");
        firebaseObject.SetActive(false);
        firebaseObject.AddComponent<FirebaseAnalyticsIntegration>().SetService(&Sink("firebase"));
        firebaseObject.SetActive(true);
    }
    // Last step, once each controller has its sink and the manager its full list.
    object.SetActive(true);
    return manager;
}

void AnalyticsServices::ReportDrops() {
    for (Service& s : _services) {
        if (!s.Uploader) continue;
        std::size_t dropped = s.Uploader->Snapshot().Dropped;
        // The uploader's count is a running total, so only the growth is logged: with 5 reported
        // and 12 dropped now, the message says 7 (12 in all) and 12 is remembered.
        if (dropped > s.DropsReported) {
            Engine::Log::Warn("analytics: the {} outbox was full; {} oldest events dropped ({} in all)",
                              s.Name, dropped - s.DropsReported, dropped);
            s.DropsReported = dropped;
        }
    }
}

void AnalyticsServices::Stop() {
    for (Service& s : _services)
        if (s.Uploader) s.Uploader->Stop();
    // After the uploaders have stopped, so drops that happened up to then are still logged.
    ReportDrops();
}

} // namespace Analytics
