/*
 * Records level progression, one event at a level's start and one at its finish. Both handlers
 * rebuild the shared _buffer, let AppMetricaAnalyticsController fill in the level's properties,
 * and then call Progression, which wraps the buffer in an event for the service. The buffer must
 * therefore be complete before Progression runs.
 */
#include "analytics/GameAnalyticsController.h"

#include "analytics/AppMetricaAnalyticsController.h"
#include "core/signals/Hub.h"

#include "engine/services/EventLogSink.h"

namespace Analytics {

void GameAnalyticsController::Awake() {
    if (_service)
        _service->Append("initialize", nlohmann::ordered_json{{"info_log", false}, {"verbose_log", false}});
    // Skin changes are followed but not reported by this service.
    _skinChange = Core::Hub::TrackSkinChange.Subscribe([](const std::string&) {});
}

void GameAnalyticsController::OnDestroy() {
    _skinChange.Dispose();
}

void GameAnalyticsController::Progression(const char* status, const std::string& levelName) {
    _ltt = levelName;
    nlohmann::ordered_json event;
    event["status"] = status;
    event["progression"] = levelName;
    // Copied into the event, so resetting the buffer for the next one leaves this record alone.
    event["fields"] = _buffer;
    if (_service) _service->Append("progression", event);
}

void GameAnalyticsController::LevelStartEvent(const LevelStartTrackingData& data) {
    // Starting from an empty object keeps the previous event's properties out of this one.
    _buffer = nlohmann::ordered_json::object();
    _buffer[EProp_ABGroup] = Progress::GameData::CombinedAB();
    AppMetricaAnalyticsController::LevelStartProperties(data, _buffer);
    Progression("start", data.LevelName);
}

void GameAnalyticsController::LevelFinishEvent(const LevelFinishTrackingData& data) {
    _buffer = nlohmann::ordered_json::object();
    // An ordered_json keeps insertion order, so the group is written ahead of the finish
    // properties.
    _buffer[EProp_ABGroup] = Progress::GameData::CombinedAB();
    AppMetricaAnalyticsController::LevelFinishProperties(data, _buffer);
    Progression("complete", data.LevelName);
}

} // namespace Analytics
