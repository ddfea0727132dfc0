/*
 * Runs adverts from start-up through loading, showing and reporting back. Configure must come
 * before Start, which returns at once without a service. Start registers the callbacks and
 * initialises the service, OnInitialised requests the first loads, and later loads come from the
 * display and hide callbacks or, after a failed load, from the countdown in Update. The static
 * queries reach the service, network and settings through the one registered instance. The show
 * methods and several callbacks restart the shared _timer, so the wait before an interstitial is
 * counted from the latest advert activity.
 */
#include "monetization/AdsController.h"

#include "core/signals/Hub.h"
#include "progress/GameData.h"
#include "progress/SettingsRemoteAdapter.h"

#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/NetworkReachability.h"

namespace Monetization {

using Core::Hub;
using Engine::AdFormat;

AdsController* AdsController::s_instance = nullptr;

namespace {
// A function-local static is built on first use, so a reporter can be set before a controller
// exists. It may be empty, hence the test before each call.
AdsController::StartedReporter& Reporter() {
    static AdsController::StartedReporter reporter;
    return reporter;
}

constexpr float RetrySeconds = 3.0f;
} // namespace

AdsController::AdsController() {
    // The first controller stays registered; a second one constructed while it lives does not
    // replace it.
    if (!s_instance) s_instance = this;
}

AdsController::~AdsController() {
    // Destroying an unregistered controller must not unregister the active one.
    if (s_instance == this) s_instance = nullptr;
}

// The registered instance and its pending retries are left as they are.
void AdsController::ResetForTests() {
    _checkedThisFrame = false;
    _connectionState = false;
    _timer = 0.0f;
    Reporter() = {};
}

void AdsController::SetStartedReporter(StartedReporter reporter) {
    Reporter() = std::move(reporter);
}

void AdsController::Configure(Engine::IAdService& service, Engine::INetworkReachability& network,
                              AdUnits units, const Progress::MonetizationSettings* settings) {
    _service = &service;
    _network = &network;
    _units = std::move(units);
    _settings = settings;
}

bool AdsController::IsConnected() {
    // The network is asked at most once between two Updates; later calls reuse the answer until
    // Update clears the flag.
    if (!_checkedThisFrame) {
        _checkedThisFrame = true;
        _connectionState = s_instance && s_instance->_network && s_instance->_network->IsReachable();
    }
    return _connectionState;
}

bool AdsController::IsRewardedLoaded() {
    return s_instance && s_instance->_service &&
           s_instance->_service->IsReady(AdFormat::Rewarded, s_instance->_units.Rewarded);
}

int AdsController::InterstitialDelay() {
    // Without an instance or settings the delay is 0, so the timer holds nothing back.
    return s_instance && s_instance->_settings ? s_instance->_settings->GetInt("Ads_InterstitialTimer") : 0;
}

int AdsController::InterstitialSessions() {
    return s_instance && s_instance->_settings ? s_instance->_settings->GetInt("Ads_Interstitial_Sessions")
                                               : 0;
}

bool AdsController::CanShowInterstitial() {
    // Both limits are inclusive. With a delay of 60 and 3 sessions, 59.9 seconds fails whatever
    // the session count, while 60 seconds with 3 sessions passes.
    return _timer >= static_cast<float>(InterstitialDelay()) &&
           Progress::GameData::TotalSessionsPlayed() >= InterstitialSessions();
}

void AdsController::Start() {
    if (!_service) return;
    Engine::AdServiceCallbacks callbacks;
    callbacks.Initialised = [this] { OnInitialised(); };
    callbacks.Loaded = [](AdFormat format, const std::string&) {
        if (format == AdFormat::Rewarded) Hub::AdsRewardedLoaded.Fire();
        if (format == AdFormat::Banner && s_instance && s_instance->_service) {
            // The background is set before the banner is shown, so the banner does not first
            // appear without it.
            s_instance->_service->SetBannerBackground(s_instance->_units.Banner, {35, 35, 35, 255});
            s_instance->_service->ShowBanner(s_instance->_units.Banner);
            Hub::AdsBannerLoaded.OnNext(Rx::Unit{});
        }
    };
    callbacks.LoadFailed = [this](AdFormat format, const std::string&, const std::string&) {
        // Waiting before the next attempt keeps a failing load from being requested again straight
        // away. The enum value serves as the index into _retry.
        LoadLater(static_cast<int>(format), RetrySeconds);
    };
    callbacks.Displayed = [this](AdFormat format, const std::string& unit) {
        if (format != AdFormat::Rewarded) return;
        // A rewarded advert's successor is requested as soon as it is on screen, not only when it
        // closes.
        _timer = 0.0f;
        _service->Load(AdFormat::Rewarded, unit);
    };
    // The blocker went up before Show, so a failed display has to take it down again and tell
    // whoever is waiting that no advert was watched.
    callbacks.DisplayFailed = [this](AdFormat format, const std::string& unit, const std::string&) {
        _service->Load(format, unit);
        if (format == AdFormat::Rewarded) {
            Hub::AdsRewardedVideoCancelled.Fire();
            Hub::HideAdsBlocker.Fire();
        } else if (format == AdFormat::Interstitial) {
            CallInterstitialCallback(false, "canceled");
            Hub::HideAdsBlocker.Fire();
        }
    };
    callbacks.RewardReceived = [](const std::string&) {
        _timer = 0.0f;
        Hub::AdsRewardedVideoWatched.Fire(std::string(AdsWatched));
        Hub::HideAdsBlocker.Fire();
    };
    callbacks.Clicked = [](AdFormat format, const std::string&) {
        if (format == AdFormat::Rewarded)
            Hub::AdsRewardedVideoWatched.Fire(std::string(AdsClicked)); // a click counts as watching
    };
    callbacks.Hidden = [this](AdFormat format, const std::string& unit) {
        _timer = 0.0f;
        _service->Load(format, unit);
        if (format == AdFormat::Rewarded) {
            CallInterstitialCallback(false, "canceled");
            Hub::AdsRewardedVideoCancelled.Fire();
            Hub::HideAdsBlocker.Fire();
        } else if (format == AdFormat::Interstitial) {
            // An interstitial has no separate reward event here: closing it is what counts as
            // watched.
            CallInterstitialCallback(true, AdsWatched);
            Hub::HideAdsBlocker.Fire();
        }
    };
    // Callbacks go in before Initialise, so a service that reports back during that call already
    // finds them.
    _service->SetCallbacks(std::move(callbacks));
    _service->SetVerboseLogging(false);
    _service->Initialise(_units.SdkKey);
}

void AdsController::OnInitialised() {
    _service->Load(AdFormat::Interstitial, _units.Interstitial);
    _service->Load(AdFormat::Rewarded, _units.Rewarded);
    _service->Load(AdFormat::Banner, _units.Banner);
    Hub::AdsTrackingReady.Fire();
}

void AdsController::LoadLater(int format, float seconds) {
    // Other values are ignored, which keeps the index inside _retry. A second failure of the same
    // format restarts its countdown.
    if (format >= 0 && format < 3) _retry[format] = seconds;
}

void AdsController::Update() {
    _checkedThisFrame = false;
    const float dt = GetScene().Loop().Time().UnscaledDeltaTime;
    _timer += dt; // real time: it runs on while the game is paused
    if (!_service) return;
    // Indexed by the numeric AdFormat value, as _retry is. Reordering the enum or this array would
    // load a format with another format's unit id.
    const std::string* units[3] = {&_units.Interstitial, &_units.Rewarded, &_units.Banner};
    for (int f = 0; f < 3; ++f) {
        if (_retry[f] < 0.0f) continue;
        // With 3 seconds set and frames of 0.5, the sixth frame reaches 0 and triggers the load.
        _retry[f] -= dt;
        if (_retry[f] <= 0.0f) {
            // Disarmed before Load, so a failure reported during the call can arm a new countdown
            // without it being overwritten here.
            _retry[f] = -1.0f;
            _service->Load(static_cast<AdFormat>(f), *units[f]);
        }
    }
    _service->Update(dt);
}

// Every call that cannot show an advert fires the cancelled signal, so a listener waiting for the
// outcome is not left hanging.
void AdsController::ShowRewarded(const std::string& placement) {
    if (_service && _service->IsInitialised() && IsConnected() && IsRewardedLoaded()) {
        _timer = 0.0f;
        _rewardedPlacement = placement;
        // Raised before Show: if Show reports a failure immediately, the hide signal still comes
        // after this one and the blocker does not stay up.
        Hub::ShowAdsBlocker.Fire();
        _service->Show(AdFormat::Rewarded, _units.Rewarded, placement);
        if (Reporter()) Reporter()(Analytics::AdsType::Reward, placement, "start");
        return;
    }
    Hub::AdsRewardedVideoCancelled.Fire();
}

// Checks only that the service has an advert ready. The timer, session and connection limits are
// in IsInterstitialReady, which callers consult themselves.
void AdsController::ShowInterstitial(InterstitialCallback callback) {
    if (_service && _service->IsInitialised() &&
        _service->IsReady(AdFormat::Interstitial, _units.Interstitial)) {
        // Stored before Show, because a display failure may be reported from inside it.
        _interstitialCallback = std::move(callback);
        _timer = 0.0f;
        Hub::ShowAdsBlocker.Fire();
        _service->Show(AdFormat::Interstitial, _units.Interstitial, "collect");
        if (Reporter()) Reporter()(Analytics::AdsType::Interstitial, "collect", "start");
        return;
    }
    if (callback) callback(false, "canceled");
}

void AdsController::CallInterstitialCallback(bool watched, const std::string& result) {
    // Moved out and cleared before the call, so each callback runs once and may itself start
    // another interstitial without its new callback being wiped.
    InterstitialCallback callback = std::move(_interstitialCallback);
    _interstitialCallback = nullptr;
    if (callback) callback(watched, result);
}

void AdsController::RemoveBanner() {
    if (_service) _service->HideBanner(_units.Banner);
}

} // namespace Monetization
