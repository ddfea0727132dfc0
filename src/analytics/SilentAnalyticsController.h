#pragma once
// A controller whose service takes none of the game events (attribution,
// initialise-only services) or only some of them: every event is ignored
// unless the service overrides it.
#include "analytics/AnalyticsController.h"

namespace Analytics {

class SilentAnalyticsController : public AnalyticsController {
public:
    void LevelStartEvent(const LevelStartTrackingData&) override {}
    void LevelFinishEvent(const LevelFinishTrackingData&) override {}
    void VideoAdsAvailableEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsStartedEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsWatchEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void TrackSkinUnlock(const SkinUnlockTrackingData&) override {}
    void TrackABChange(const ABData&) override {}
    void RateUs(const std::string&, const std::string&) override {}
};

} // namespace Analytics
