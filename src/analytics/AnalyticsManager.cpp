/*
 * Collects game events from the hub subscriptions and from direct calls, completes them and passes
 * them to the linked controllers through FanOut. Level events get the session count and highest
 * open level stamped on here, and ad events get the type as text and the connection state. A/B
 * records take another path: they wait in two queues until Update drains both. Awake makes the
 * subscriptions and OnDestroy drops them, so hub events are handled only between the two.
 */
#include "analytics/AnalyticsManager.h"

#include "core/signals/Hub.h"
#include "progress/GameData.h"
#include "progress/LevelsSettings.h"

#include "engine/app/Log.h"
#include "engine/app/StackTrace.h"

#include <stdexcept>

namespace Analytics {

AnalyticsManager* AnalyticsManager::s_instance = nullptr;

// The first manager built becomes the instance; a later one leaves it alone, though it still works
// through its own pointer.
AnalyticsManager::AnalyticsManager() {
    if (!s_instance) s_instance = this;
}

// Clears the pointer only if it is this object, so destroying a second manager does not unregister
// the first.
AnalyticsManager::~AnalyticsManager() {
    if (s_instance == this) s_instance = nullptr;
}

// A function-local static is built on first use, so records can be queued before a manager exists
// and wait for its first Update.
std::vector<ABData>& AnalyticsManager::ABDataQueue() {
    static std::vector<ABData> queue;
    return queue;
}

void AnalyticsManager::EnqueueABData(ABData data) {
    ABDataQueue().push_back(std::move(data));
}

std::string AnalyticsManager::AdTypeText(AdsType type) {
    switch (type) {
    case AdsType::Interstitial:
        return "interstitial";
    case AdsType::Reward:
        return "rewarded";
    case AdsType::Banner:
        return "banner";
    }
    return {};
}

// Hub payloads are pointers and a null one is ignored. Availability and started events have no
// subscription here: they come in by direct calls.
void AnalyticsManager::Awake() {
    using Core::Hub;
    _subscriptions.Add(Hub::TrackLevelStart.Subscribe([this](const LevelStartTrackingData* d) {
        if (d) TrackLevelStart(*d);
    }));
    _subscriptions.Add(Hub::TrackLevelFinish.Subscribe([this](const LevelFinishTrackingData* d) {
        if (d) TrackLevelFinish(*d);
    }));
    _subscriptions.Add(Hub::TrackAdWatched.Subscribe([this](const AdsWatchedTrackingData* d) {
        if (d) VideoAdsWatchEvent(d->Type, d->Placement, d->Result);
    }));
    _subscriptions.Add(Hub::TrackSkinUnlocked.Subscribe([this](const SkinUnlockTrackingData* d) {
        if (d) TrackSkinUnlocked(*d);
    }));
    _subscriptions.Add(Hub::TrackRateUs.Subscribe([this](const RateUsAData* d) {
        if (d) TrackRateUs(*d);
    }));
}

void AnalyticsManager::OnDestroy() {
    // The handlers capture this, so they must be gone before the object is.
    _subscriptions.Dispose();
}

void AnalyticsManager::FanOut(const char* what, const std::function<void(AnalyticsController&)>& op) {
    // Runs in list order, with null entries skipped. The try sits inside the loop so that one
    // failing controller does not end it; it catches only exceptions derived from std::exception.
    for (AnalyticsController* controller : analyticsControllers) {
        if (!controller) continue;
        try {
            op(*controller);
        } catch (const std::exception& e) {
            Engine::Log::Error("AnalyticsManagerSome sdk haven't received event because of error: {} {}",
                               e.what(), Engine::CurrentStackTrace());
        }
    }
    if (_enableDebug)
        Engine::Log::Info("analytics: {} sent to {} services", what, analyticsControllers.size());
}

std::string AnalyticsManager::MaxUnlockedLevel() const {
    // Without level settings the number cannot be looked up, so "0" is reported.
    if (!_levelsSettings) return "0";
    return std::to_string(_levelsSettings->GetLevelNumber(Progress::GameData::LastOpenLevel()));
}

// Takes the data by value because it fills in fields: the sender's struct stays as it was, and
// whatever it had in these two fields is overwritten.
void AnalyticsManager::TrackLevelStart(LevelStartTrackingData data) {
    data.SessionCount = std::to_string(Progress::GameData::TotalSessionsPlayed());
    data.MaxUnlockedLevel = MaxUnlockedLevel();
    FanOut("level_start", [&](AnalyticsController& c) { c.LevelStartEvent(data); });
}

void AnalyticsManager::TrackLevelFinish(LevelFinishTrackingData data) {
    data.MaxUnlockedLevel = MaxUnlockedLevel();
    // Same source as SessionCount in the start event, but the finish struct names the field
    // TotalSessionCount.
    data.TotalSessionCount = std::to_string(Progress::GameData::TotalSessionsPlayed());
    FanOut("level_finish", [&](AnalyticsController& c) { c.LevelFinishEvent(data); });
}

void AnalyticsManager::VideoAdsAvailableEvent(AdsType type, const std::string& placement,
                                              const std::string& result) {
    // Thrown before FanOut, so it is not caught and logged there but reaches the caller. The
    // started and watched calls accept banners.
    if (type == AdsType::Banner) throw std::logic_error("Banner should not send availability events");
    const std::string adType = AdTypeText(type);
    // Asked once per event, so each controller gets the same answer even if the connection changes
    // during the loop.
    const bool connection = Connected();
    FanOut("video_ads_available",
           [&](AnalyticsController& c) { c.VideoAdsAvailableEvent(adType, placement, result, connection); });
}

void AnalyticsManager::VideoAdsStartedEvent(AdsType type, const std::string& placement,
                                            const std::string& result) {
    const std::string adType = AdTypeText(type);
    const bool connection = Connected();
    FanOut("video_ads_started",
           [&](AnalyticsController& c) { c.VideoAdsStartedEvent(adType, placement, result, connection); });
}

void AnalyticsManager::VideoAdsWatchEvent(AdsType type, const std::string& placement,
                                          const std::string& result) {
    const std::string adType = AdTypeText(type);
    const bool connection = Connected();
    FanOut("video_ads_watch",
           [&](AnalyticsController& c) { c.VideoAdsWatchEvent(adType, placement, result, connection); });
}

void AnalyticsManager::TrackSkinUnlocked(const SkinUnlockTrackingData& data) {
    FanOut("skin_unlock", [&](AnalyticsController& c) { c.TrackSkinUnlock(data); });
}

void AnalyticsManager::TrackRateUs(const RateUsAData& data) {
    const std::string result = std::to_string(data.RateResult);
    FanOut("rate_us", [&](AnalyticsController& c) { c.RateUs(data.ShowReason, result); });
}

void AnalyticsManager::Update() {
    // Saved records go first, then those from the static queue: saved A, B and queued C are sent
    // as A, B, C.
    std::vector<ABData> pending = Progress::GameData::TakePendingABRecords();
    std::vector<ABData>& queue = ABDataQueue();
    if (!queue.empty()) {
        pending.insert(pending.end(), queue.begin(), queue.end());
        // Emptied before anything is sent, so a record that a controller enqueues while handling
        // one waits for the next Update instead of changing the list being walked.
        queue.clear();
    }
    for (const ABData& entry : pending)
        FanOut("ab_group", [&](AnalyticsController& c) { c.TrackABChange(entry); });
}

} // namespace Analytics
