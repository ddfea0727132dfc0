#pragma once
// Our own advert service: "house ads" that promote the game's own fields and
// skins. It behaves as a mediation service does — adverts load after a
// latency (or fail to fill), a shown advert is full screen until closed, a
// rewarded one grants its reward when its countdown ends — on a clock that
// Update advances, so runs on the virtual clock are repeatable. Whether
// adverts fill and what the viewer does are settings; with AutoPlay the
// viewer acts by Outcome, otherwise a person uses Close() and Tap().
#include "engine/services/AdService.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// What happens to every advert: it fills and is watched to the end; it never
// fills; it fills but cannot be displayed; the viewer closes it early; the
// viewer taps it (and then watches it to the end).
enum class AdOutcome { Fill, NoFill, FailDisplay, CloseEarly, Click };

struct AdCreative {
    std::string Id;
    std::string Promotes; // "level" or "skin"
    std::string Target;   // the level or skin group id
    std::string TitleKey; // locale key of the headline
    std::array<std::uint8_t, 4> Background{35, 35, 35, 255};
};

struct HouseAdSettings {
    AdOutcome Outcome = AdOutcome::Fill;
    bool AutoPlay = true;
    double InitialiseSeconds = 0.1;
    double LoadSeconds = 0.5;
    double RewardedSeconds = 5.0;     // countdown before the reward
    double InterstitialSeconds = 3.0; // until the scripted viewer closes it
    double ActAfterSeconds = 1.0;     // when the scripted viewer closes early or taps
    std::vector<AdCreative> Creatives;
};

struct ShownAd {
    AdFormat Format = AdFormat::Rewarded;
    std::string Unit;
    std::string Placement;
    const AdCreative* Creative = nullptr; // nullptr when there are none
    double Elapsed = 0.0;
    double Duration = 0.0; // the countdown (rewarded) or the scripted viewing time
    bool RewardGiven = false;
    bool Tapped = false;
};

class HouseAdService final : public IAdService {
public:
    explicit HouseAdService(HouseAdSettings settings);

    // "fill", "nofill", "fail-display", "close-early", "click"; nullopt otherwise.
    static std::optional<AdOutcome> ParseOutcome(const std::string& text);

    void SetCallbacks(AdServiceCallbacks callbacks) override { _callbacks = std::move(callbacks); }
    void SetVerboseLogging(bool on) override { _verbose = on; }
    void Initialise(const std::string& sdkKey) override;
    bool IsInitialised() const override { return _initialised; }
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit, const std::string& placement) override;
    void SetBannerBackground(const std::string& unit, std::array<std::uint8_t, 4> rgba) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void Update(double seconds) override;

    // The advert on screen, or nullptr.
    const ShownAd* Current() const { return _current ? &*_current : nullptr; }
    // The close button: before a rewarded advert's countdown ends it forfeits the reward.
    void Close();
    // A tap on the advert on screen.
    void Tap();

    bool BannerVisible() const { return _bannerVisible; }
    std::array<std::uint8_t, 4> BannerBackground() const { return _bannerBackground; }
    double Now() const { return _now; }
    // How many loads of the format were started.
    int LoadRequests(AdFormat format) const { return _loadRequests[static_cast<int>(format)]; }
    const HouseAdSettings& Settings() const { return _settings; }

private:
    struct Pending {
        double Due;
        std::uint64_t Order;
        std::function<void()> Deliver;
    };
    struct Slot {
        AdFormat Format;
        std::string Unit;
        bool Ready = false;
        bool Loading = false;
    };
    void At(double due, std::function<void()> deliver);
    Slot& SlotFor(AdFormat format, const std::string& unit);
    const Slot* FindSlot(AdFormat format, const std::string& unit) const;
    void Hide();
    // Grants the advert on screen its reward once its countdown has run out.
    void RewardIfDue();

    HouseAdSettings _settings;
    AdServiceCallbacks _callbacks;
    bool _verbose = false;
    bool _initialised = false;
    bool _initialising = false;
    double _now = 0.0;
    std::uint64_t _order = 0;
    std::vector<Pending> _pending;
    // A deque: a slot stays where it is while callbacks add others.
    std::deque<Slot> _slots;
    std::optional<ShownAd> _current;
    std::size_t _nextCreative = 0;
    int _loadRequests[3] = {0, 0, 0};
    bool _bannerVisible = false;
    std::array<std::uint8_t, 4> _bannerBackground{0, 0, 0, 0};
};

} // namespace Engine
