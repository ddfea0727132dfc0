#pragma once
// Initialised once after the first scene has loaded; reports no game events.
#include "analytics/AnalyticsController.h"

namespace Analytics {

class FacebookAnalyticsController : public AnalyticsController {
public:
    const char* ComponentName() const override { return "FacebookAnalyticsController"; }
    bool Initialised() const { return _initialised; }

    void LevelStartEvent(const LevelStartTrackingData&) override {}
    void LevelFinishEvent(const LevelFinishTrackingData&) override {}
    void VideoAdsAvailableEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsStartedEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsWatchEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void TrackSkinUnlock(const SkinUnlockTrackingData&) override {}
    void TrackABChange(const ABData&) override {}
    void RateUs(const std::string&, const std::string&) override {}

protected:
    // The scene's first frame: the start-up hook after the first scene has loaded.
    void Start() override;

private:
    bool _initialised = false;
};

} // namespace Analytics
