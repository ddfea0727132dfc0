#pragma once
// The one entry for game events: takes them from the hub (or from direct
// calls) and hands each to every controller in list order. A controller that
// throws is logged and skipped; the others still receive the event.
#include "analytics/AnalyticsController.h"
#include "core/AdsWatchedTrackingData.h"
#include "core/RateUsAData.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace Progress {
class LevelsSettings;
}

namespace Analytics {

class AnalyticsManager : public Engine::Behaviour {
public:
    AnalyticsManager();
    ~AnalyticsManager() override;
    static AnalyticsManager* Instance() { return s_instance; }

    bool _enableDebug = false;
    // Designer-linked, in the order they receive events.
    std::vector<AnalyticsController*> analyticsControllers;
    void SetLevelsSettings(Progress::LevelsSettings* levels) { _levelsSettings = levels; }
    // Whether the device is online, as the advert controller reads it once a frame.
    void SetConnectionQuery(std::function<bool()> query) { _connection = std::move(query); }

    void TrackLevelStart(LevelStartTrackingData data);
    void TrackLevelFinish(LevelFinishTrackingData data);
    void VideoAdsAvailableEvent(AdsType type, const std::string& placement, const std::string& result);
    void VideoAdsStartedEvent(AdsType type, const std::string& placement, const std::string& result);
    void VideoAdsWatchEvent(AdsType type, const std::string& placement, const std::string& result);
    void TrackSkinUnlocked(const SkinUnlockTrackingData& data);
    void TrackRateUs(const RateUsAData& data);

    // A/B records wait here (and in the saved data's queue) for the next frame.
    static void EnqueueABData(ABData data);
    static std::vector<ABData>& ABDataQueue();

    // "interstitial", "rewarded", "banner".
    static std::string AdTypeText(AdsType type);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Calls op on every controller, each failure logged and passed over.
    void FanOut(const char* what, const std::function<void(AnalyticsController&)>& op);
    std::string MaxUnlockedLevel() const;
    bool Connected() const { return _connection && _connection(); }

    static AnalyticsManager* s_instance;
    Progress::LevelsSettings* _levelsSettings = nullptr;
    std::function<bool()> _connection;
    Rx::CompositeDisposable _subscriptions;
};

} // namespace Analytics
