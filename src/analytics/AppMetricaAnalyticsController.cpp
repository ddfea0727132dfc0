/*
 * Turns each controller call into a flat property map and appends it to the sink under the event's
 * name. The calls share one buffer and follow the same steps: Begin resets it and adds the A/B
 * name, the method fills in its own properties, and Report sends it. Skin changes do not come
 * through the manager but from a hub subscription held between Awake and OnDestroy. The level maps
 * are built by static functions so that another controller can reuse them.
 */
#include "analytics/AppMetricaAnalyticsController.h"

#include "core/signals/Hub.h"

#include "engine/services/EventLogSink.h"

namespace Analytics {

void AppMetricaAnalyticsController::Awake() {
    // Called straight from the hub, so an exception here is not caught by the manager's FanOut.
    _skinChange = Core::Hub::TrackSkinChange.Subscribe([this](const std::string& group) {
        Begin();
        _buffer[EProp_SkinName] = group;
        Report(E_SkinChanged);
    });
}

void AppMetricaAnalyticsController::OnDestroy() {
    // The handler captures this and must not be called once the object is gone.
    _skinChange.Dispose();
}

// Must come before any property is set: without the reset, keys of the previous event would leak
// into this one, for instance "death_reason" into a skin event.
void AppMetricaAnalyticsController::Begin() {
    _buffer = nlohmann::ordered_json::object();
    // Read anew for each event, so a changed group shows from the next event on. The map keeps
    // insertion order, which puts this key first.
    _buffer[EProp_ABGroup] = Progress::GameData::CombinedAB();
}

void AppMetricaAnalyticsController::Report(const char* event) {
    // Without a sink the event is dropped silently; the buffer stays filled until the next event
    // resets it.
    if (_service) _service->Append(event, _buffer);
}

// Only adds keys to props and does not clear it, so the caller prepares the map and may put its
// own properties in first.
void AppMetricaAnalyticsController::LevelStartProperties(const LevelStartTrackingData& data,
                                                         nlohmann::ordered_json& props) {
    props[EProp_LevelName] = data.LevelName;
    props[EProp_SessionCount] = data.SessionCount;
    props[EProp_CurrentLevel] = data.CurrentLevel;
    props[EProp_UnlockedMax] = data.MaxUnlockedLevel;
}

void AppMetricaAnalyticsController::LevelFinishProperties(const LevelFinishTrackingData& data,
                                                          nlohmann::ordered_json& props) {
    props[EProp_LevelName] = data.LevelName;
    props[EProp_CurrentLevel] = data.CurrentLevel;
    // Goes out under the same key as SessionCount in the start event, so both level events carry
    // "level_count".
    props[EProp_SessionCount] = data.TotalSessionCount;
    props[EProp_UnlockedMax] = data.MaxUnlockedLevel;
    props[EProp_LF_Result] = data.Result;
    props[EProp_LF_DeathReason] = data.DeathReason;
    props[EProp_LF_Time] = data.Time;
    props[EProp_LF_Place] = data.Place;
    props[EProp_LF_Revives] = data.Revives;
    props[EProp_LF_Kills] = data.Kills;
    props[EProp_LF_Progress] = data.Progress;
}

void AppMetricaAnalyticsController::LevelStartEvent(const LevelStartTrackingData& data) {
    Begin();
    LevelStartProperties(data, _buffer);
    Report(E_LevelStart); // each line is written through, so level events are flushed at once
}

void AppMetricaAnalyticsController::LevelFinishEvent(const LevelFinishTrackingData& data) {
    Begin();
    LevelFinishProperties(data, _buffer);
    Report(E_LevelFinish);
}

// Shared body of the three ad events, which differ only in the event name; a property added here
// appears in all of them.
void AppMetricaAnalyticsController::AdsEvent(const char* event, const std::string& adType,
                                             const std::string& placement, const std::string& result,
                                             bool connection) {
    Begin();
    _buffer[EProp_AdType] = adType;
    _buffer[EProp_Placement] = placement;
    _buffer[EProp_Result] = result;
    // Sent as the text "1" or "0", not as a JSON boolean.
    _buffer[EProp_Connection] = connection ? "1" : "0";
    Report(event);
}

void AppMetricaAnalyticsController::VideoAdsAvailableEvent(const std::string& adType,
                                                           const std::string& placement,
                                                           const std::string& result, bool connection) {
    AdsEvent(E_VideoAdsAvailable, adType, placement, result, connection);
}

void AppMetricaAnalyticsController::VideoAdsStartedEvent(const std::string& adType,
                                                         const std::string& placement,
                                                         const std::string& result, bool connection) {
    AdsEvent(E_VideoAdsStarted, adType, placement, result, connection);
}

void AppMetricaAnalyticsController::VideoAdsWatchEvent(const std::string& adType,
                                                       const std::string& placement,
                                                       const std::string& result, bool connection) {
    AdsEvent(E_VideoAdsWatch, adType, placement, result, connection);
}

// Uses the same "skin_name" key as the skin change event, but there the value is the group text
// from the hub.
void AppMetricaAnalyticsController::TrackSkinUnlock(const SkinUnlockTrackingData& data) {
    Begin();
    _buffer[EProp_SkinType] = data.SkinType;
    _buffer[EProp_SkinName] = data.SkinName;
    _buffer[EProp_SkinRarity] = data.SkinRarity;
    _buffer[EProp_SkinUnlockType] = data.UnlockType;
    Report(E_SkinUnlock);
}

void AppMetricaAnalyticsController::TrackABChange(const ABData& data) {
    // Resets the buffer itself instead of calling Begin, which would add the saved name.
    _buffer = nlohmann::ordered_json::object(); // the one event without "ab_group"
    _buffer[EProp_Action] = data.Action;
    // Taken from the record and not from the saved data, so a record that waited in the queue
    // reports the name it was made with.
    _buffer[EProp_ABGroupName] = data.CombinedAB;
    Report(E_ABGroup);
}

// The rating arrives as text, already converted by the manager, and is passed on unchanged.
void AppMetricaAnalyticsController::RateUs(const std::string& showReason, const std::string& rateResult) {
    Begin();
    _buffer[EProp_RateUsShowReason] = showReason;
    _buffer[EProp_RateResult] = rateResult;
    Report(E_RateUs);
}

} // namespace Analytics
