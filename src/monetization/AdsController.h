#pragma once
// Wraps the advert service: initialises it, keeps one advert of each kind
// loaded, answers whether an advert may be shown, shows it, and turns the
// service's callbacks into hub signals. Interstitials are rationed by a timer
// of advert-free real time and by the sessions played (remote settings).
#include "core/AdsWatchedTrackingData.h"

#include "engine/scene/Behaviour.h"

#include <functional>
#include <string>

namespace Engine {
class IAdService;
class INetworkReachability;
} // namespace Engine

namespace Progress {
class MonetizationSettings;
}

namespace Monetization {

struct AdUnits {
    std::string Banner; // 16 lowercase hexadecimal characters each
    std::string Interstitial;
    std::string Rewarded;
    std::string SdkKey; // 86 letters, digits, "-" and "_"
};

class AdsController : public Engine::Behaviour {
public:
    static constexpr const char* AdsWatched = "watched";
    static constexpr const char* AdsClicked = "clicked";
    using InterstitialCallback = std::function<void(bool watched, const std::string& result)>;
    // How started adverts reach analytics (set by the analytics layer above).
    using StartedReporter =
        std::function<void(Analytics::AdsType type, const std::string& placement, const std::string& result)>;

    AdsController();
    ~AdsController() override;
    static AdsController* Instance() { return s_instance; }

    // Before the first frame.
    void Configure(Engine::IAdService& service, Engine::INetworkReachability& network, AdUnits units,
                   const Progress::MonetizationSettings* settings);
    static void SetStartedReporter(StartedReporter reporter);

    static bool IsConnected();
    static bool IsRewardedLoaded();
    static bool IsRewardedReady() { return IsConnected() && IsRewardedLoaded(); }
    static int InterstitialDelay();
    static int InterstitialSessions();
    static bool CanShowInterstitial();
    static bool IsInterstitialReady() { return IsConnected() && CanShowInterstitial(); }

    void ShowRewarded(const std::string& placement);
    void ShowInterstitial(InterstitialCallback callback);
    static void ResetInterstitialTimer() { _timer = 0.0f; }
    void RemoveBanner();

    static float Timer() { return _timer; }
    // Forgets the per-run statics (tests).
    static void ResetForTests();

protected:
    void Start() override;
    void Update() override;

private:
    void OnInitialised();
    void LoadLater(int format, float seconds);
    void CallInterstitialCallback(bool watched, const std::string& result);

    static AdsController* s_instance;
    static inline bool _checkedThisFrame = false;
    static inline bool _connectionState = false;
    static inline float _timer = 0.0f;

    Engine::IAdService* _service = nullptr;
    Engine::INetworkReachability* _network = nullptr;
    const Progress::MonetizationSettings* _settings = nullptr;
    AdUnits _units;
    InterstitialCallback _interstitialCallback;
    std::string _rewardedPlacement;
    // Retries of failed loads: seconds left per format (< 0: none due).
    float _retry[3] = {-1.0f, -1.0f, -1.0f};
};

} // namespace Monetization
