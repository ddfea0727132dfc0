#pragma once
// What the game needs of an ad-mediation service: initialise with an SDK key,
// keep adverts of each format loaded by ad-unit id, show them, and report back
// through callbacks. A real mediation adapter implements this interface; the
// game ships HouseAdService. Callbacks are delivered from Update(), on the
// thread that calls it (the main thread).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

enum class AdFormat { Interstitial, Rewarded, Banner };

struct AdServiceCallbacks {
    std::function<void()> Initialised;
    std::function<void(AdFormat, const std::string& unit)> Loaded;
    std::function<void(AdFormat, const std::string& unit, const std::string& error)> LoadFailed;
    std::function<void(AdFormat, const std::string& unit)> Displayed;
    std::function<void(AdFormat, const std::string& unit, const std::string& error)> DisplayFailed;
    std::function<void(const std::string& unit)> RewardReceived;
    std::function<void(AdFormat, const std::string& unit)> Clicked;
    std::function<void(AdFormat, const std::string& unit)> Hidden;
};

class IAdService {
public:
    virtual ~IAdService() = default;

    virtual void SetCallbacks(AdServiceCallbacks callbacks) = 0;
    virtual void SetVerboseLogging(bool on) = 0;
    virtual void Initialise(const std::string& sdkKey) = 0;
    virtual bool IsInitialised() const = 0;

    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    // Interstitials and rewarded adverts: full screen until hidden.
    virtual void Show(AdFormat format, const std::string& unit, const std::string& placement) = 0;

    // The banner strip at the bottom centre of the screen.
    virtual void SetBannerBackground(const std::string& unit, std::array<std::uint8_t, 4> rgba) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    // Advances the service's clock by unscaled seconds and delivers what is due.
    virtual void Update(double seconds) = 0;
};

} // namespace Engine
