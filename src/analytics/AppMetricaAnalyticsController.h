#pragma once
// Reports every game event as a named event with a property map; each but the
// A/B one carries the saved combined A/B name as "ab_group".
#include "analytics/AnalyticsController.h"

#include "engine/rx/Subscription.h"

#include <nlohmann/json.hpp>

namespace Analytics {

class AppMetricaAnalyticsController : public AnalyticsController {
public:
    const char* ComponentName() const override { return "AppMetricaAnalyticsController"; }

    void LevelStartEvent(const LevelStartTrackingData& data) override;
    void LevelFinishEvent(const LevelFinishTrackingData& data) override;
    void VideoAdsAvailableEvent(const std::string& adType, const std::string& placement,
                                const std::string& result, bool connection) override;
    void VideoAdsStartedEvent(const std::string& adType, const std::string& placement,
                              const std::string& result, bool connection) override;
    void VideoAdsWatchEvent(const std::string& adType, const std::string& placement,
                            const std::string& result, bool connection) override;
    void TrackSkinUnlock(const SkinUnlockTrackingData& data) override;
    void TrackABChange(const ABData& data) override;
    void RateUs(const std::string& showReason, const std::string& rateResult) override;

    // The property maps of the level events (GameAnalytics reports the same).
    static void LevelStartProperties(const LevelStartTrackingData& data, nlohmann::ordered_json& props);
    static void LevelFinishProperties(const LevelFinishTrackingData& data, nlohmann::ordered_json& props);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Report(const char* event);
    void AdsEvent(const char* event, const std::string& adType, const std::string& placement,
                  const std::string& result, bool connection);
    // Clears the buffer and puts the saved combined A/B name first.
    void Begin();

    nlohmann::ordered_json _buffer;
    Rx::Subscription _skinChange;
};

} // namespace Analytics
