/*
 * Simulates an advert service on a clock of its own: requests queue callbacks, and Update moves
 * the clock on and runs those that are due. Load makes a slot ready after a delay, Show uses that
 * slot up and puts one advert on screen, and Close and Tap act on that advert. Initialise has to
 * complete, through Update, before a full-screen advert or a banner can appear.
 */
#include "engine/services/HouseAdService.h"

#include <algorithm>

namespace Engine {

HouseAdService::HouseAdService(HouseAdSettings settings) : _settings(std::move(settings)) {}

std::optional<AdOutcome> HouseAdService::ParseOutcome(const std::string& text) {
    if (text == "fill") return AdOutcome::Fill;
    if (text == "nofill") return AdOutcome::NoFill;
    if (text == "fail-display") return AdOutcome::FailDisplay;
    if (text == "close-early") return AdOutcome::CloseEarly;
    if (text == "click") return AdOutcome::Click;
    return std::nullopt;
}

void HouseAdService::At(double due, std::function<void()> deliver) {
    // The running number breaks ties between equal due times, so Displayed still comes before the
    // Close of an advert with zero duration.
    _pending.push_back({due, _order++, std::move(deliver)});
}

HouseAdService::Slot& HouseAdService::SlotFor(AdFormat format, const std::string& unit) {
    for (Slot& s : _slots)
        if (s.Format == format && s.Unit == unit) return s;
    return _slots.emplace_back(Slot{format, unit});
}

const HouseAdService::Slot* HouseAdService::FindSlot(AdFormat format, const std::string& unit) const {
    for (const Slot& s : _slots)
        if (s.Format == format && s.Unit == unit) return &s;
    return nullptr;
}

void HouseAdService::Initialise(const std::string&) {
    if (_initialised || _initialising) return;
    _initialising = true;
    At(_now + _settings.InitialiseSeconds, [this] {
        _initialising = false;
        _initialised = true;
        if (_callbacks.Initialised) _callbacks.Initialised();
    });
}

void HouseAdService::Load(AdFormat format, const std::string& unit) {
    Slot& slot = SlotFor(format, unit);
    // A repeated request is neither counted nor answered with a second callback.
    if (slot.Ready || slot.Loading) return;
    slot.Loading = true;
    ++_loadRequests[static_cast<int>(format)];
    // The slot by its place (slots stay where they are), so scheduling a load
    // copies no unit id and allocates nothing once the queue has its room.
    const std::size_t index = static_cast<std::size_t>(
        std::find_if(_slots.begin(), _slots.end(), [&slot](const Slot& s) { return &s == &slot; }) -
        _slots.begin());
    At(_now + _settings.LoadSeconds, [this, index] {
        // Loading is cleared before either callback runs, so a LoadFailed handler can call Load
        // again at once.
        Slot& s = _slots[index];
        s.Loading = false;
        if (_settings.Outcome == AdOutcome::NoFill) {
            if (_callbacks.LoadFailed) _callbacks.LoadFailed(s.Format, s.Unit, "no fill");
            return;
        }
        s.Ready = true;
        if (_callbacks.Loaded) _callbacks.Loaded(s.Format, s.Unit);
    });
}

bool HouseAdService::IsReady(AdFormat format, const std::string& unit) const {
    const Slot* slot = FindSlot(format, unit);
    return _initialised && slot && slot->Ready;
}

void HouseAdService::Show(AdFormat format, const std::string& unit, const std::string& placement) {
    Slot* slot = &SlotFor(format, unit);
    // Failures go through the queue too: DisplayFailed never runs inside Show itself, but in the
    // next Update, or later in the same one when Show was called from a delivery.
    auto fail = [this, format, unit](std::string error) {
        At(_now, [this, format, unit, error] {
            if (_callbacks.DisplayFailed) _callbacks.DisplayFailed(format, unit, error);
        });
    };
    if (format == AdFormat::Banner) return ShowBanner(unit);
    if (!_initialised || !slot->Ready) return fail("no advert loaded");
    if (_current) return fail("another advert is on screen");
    slot->Ready = false; // an advert is shown once
    // The slot is already used up here, so a failed display needs a new Load as well.
    if (_settings.Outcome == AdOutcome::FailDisplay) return fail("the advert could not be displayed");

    ShownAd ad;
    ad.Format = format;
    ad.Unit = unit;
    ad.Placement = placement;
    // Creatives take turns across both full-screen formats: with three of them, successive adverts
    // use 0, 1, 2, then 0 again.
    if (!_settings.Creatives.empty())
        ad.Creative = &_settings.Creatives[_nextCreative++ % _settings.Creatives.size()];
    ad.Duration = format == AdFormat::Rewarded ? _settings.RewardedSeconds : _settings.InterstitialSeconds;
    _current = ad;
    At(_now, [this, format, unit] {
        if (_callbacks.Displayed) _callbacks.Displayed(format, unit);
    });

    if (!_settings.AutoPlay) return;
    // The scripted viewer.
    const double act = _now + std::min(_settings.ActAfterSeconds, ad.Duration);
    const double end = _now + ad.Duration;
    // With the default times, a rewarded advert shown at 10.0 is due a tap at 11.0 and a close at
    // 15.0 under Click, or a close at 11.0 under CloseEarly.
    switch (_settings.Outcome) {
    case AdOutcome::CloseEarly:
        At(act, [this] { Close(); });
        break;
    case AdOutcome::Click:
        At(act, [this] { Tap(); });
        At(end, [this] { Close(); });
        break;
    default:
        At(end, [this] { Close(); });
        break;
    }
}

void HouseAdService::Close() {
    if (!_current) return;
    Hide();
}

void HouseAdService::Tap() {
    if (!_current || _current->Tapped) return;
    _current->Tapped = true;
    if (_callbacks.Clicked) _callbacks.Clicked(_current->Format, _current->Unit);
}

void HouseAdService::Hide() {
    // Needs an advert on screen, which Close checks. _current is emptied before the callback, so a
    // Hidden handler can call Show without being told that another advert is on screen.
    ShownAd ad = std::move(*_current);
    _current.reset();
    if (_callbacks.Hidden) _callbacks.Hidden(ad.Format, ad.Unit);
}

void HouseAdService::SetBannerBackground(const std::string&, std::array<std::uint8_t, 4> rgba) {
    _bannerBackground = rgba;
}

void HouseAdService::ShowBanner(const std::string& unit) {
    const Slot* slot = FindSlot(AdFormat::Banner, unit);
    // Showing a banner does not use up its slot, so it can be hidden and shown again without
    // another Load.
    _bannerVisible = _initialised && slot && slot->Ready;
}

void HouseAdService::HideBanner(const std::string&) {
    _bannerVisible = false;
}

void HouseAdService::RewardIfDue() {
    // The small tolerance absorbs rounding: fifty steps of 0.1 may add up to slightly less than
    // 5.0.
    if (!_current || _current->Format != AdFormat::Rewarded || _current->RewardGiven ||
        _current->Elapsed + 1e-9 < _current->Duration)
        return;
    // Set before the callback, because Update calls this after every delivery and the reward must
    // be given once.
    _current->RewardGiven = true;
    if (_callbacks.RewardReceived) _callbacks.RewardReceived(_current->Unit);
}

void HouseAdService::Update(double seconds) {
    // A negative step counts as zero, so the clock never runs backwards.
    _now += std::max(0.0, seconds);
    if (_current) _current->Elapsed += std::max(0.0, seconds);
    // The reward comes when the countdown ends, before any close.
    RewardIfDue();
    // Deliver what is due, in the order it was scheduled; deliveries may schedule more.
    while (true) {
        auto due = std::min_element(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (due == _pending.end() || due->Due > _now + 1e-9) break;
        // Taken out of the queue before it runs: the delivery may call At, which can reallocate
        // _pending and invalidate the iterator.
        std::function<void()> deliver = std::move(due->Deliver);
        _pending.erase(due);
        deliver();
        // An advert shown by that delivery may already be due its reward.
        RewardIfDue();
    }
}

} // namespace Engine
