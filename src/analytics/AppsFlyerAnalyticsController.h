#pragma once
// Attribution: started once the adverts are ready (Hub.AdsTrackingReady) with
// the developer key and the app-store id; reports none of the game events.
#include "analytics/SilentAnalyticsController.h"

#include "engine/rx/Subscription.h"

namespace Analytics {

class AppsFlyerAnalyticsController : public SilentAnalyticsController {
public:
    const char* ComponentName() const override { return "AppsFlyerAnalyticsController"; }

    // The developer key: 22 letters and digits, or empty when the build has none.
    static bool IsValidKey(const std::string& key);
    void Configure(std::string key, std::string itunesId);
    bool Started() const { return _started; }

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
