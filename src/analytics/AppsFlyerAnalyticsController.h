#pragma once
// Attribution: started once the adverts are ready (Hub.AdsTrackingReady) with
// the developer key and the app-store id; reports none of the game events.
#include "analytics/AnalyticsController.h"

#include "engine/rx/Subscription.h"

namespace Analytics {

class AppsFlyerAnalyticsController : public AnalyticsController {
public:
    const char* ComponentName() const override { return "AppsFlyerAnalyticsController"; }

    // The developer key: 22 letters and digits, or empty when the build has none.
    static bool IsValidKey(const std::string& key);
    void Configure(std::string key, std::string itunesId);
    bool Started() const { return _started; }

    void LevelStartEvent(const LevelStartTrackingData&) override {}
    void LevelFinishEvent(const LevelFinishTrackingData&) override {}
    void VideoAdsAvailableEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsStartedEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsWatchEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void TrackSkinUnlock(const SkinUnlockTrackingData&) override {}
    void TrackABChange(const ABData&) override {}
    void RateUs(const std::string&, const std::string&) override {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartService();

    std::string _key;
    std::string _itunesId;
    bool _started = false;
    Rx::Subscription _trackingReady;
};

} // namespace Analytics
