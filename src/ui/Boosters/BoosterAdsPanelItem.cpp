/*
 * Drives one offer card, which is reused for many offers. The panel calls Commission and then
 * Init, which fills in the booster, starts the countdown and plays the opening. The offer ends
 * through Hide, whether by the close button, the countdown, a watched advert or a cancelled one;
 * Hide tells the panel and plays the closing, and Decommission puts the card away when that is
 * done. _isActive marks an open offer, _commissioned a card in use up to the end of its closing,
 * and _rewardedAdsRequested the card whose advert is awaited.
 */
#include "ui/Boosters/BoosterAdsPanelItem.h"

#include "ui/Boosters/BoosterAdsPanel.h"
#include "ui/ProgressBarUI.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterPickup.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/AdsController.h"
#include "progress/LocaleExt.h"
#include "util/ABTweener.h"

#include <algorithm>

namespace UI {

using Core::Hub;

void BoosterAdsPanelItem::Awake() {
    Subscribe();
}

// Called from both Awake and Commission, whichever comes first; the flag keeps a click from being
// handled twice.
void BoosterAdsPanelItem::Subscribe() {
    // Once, when the card is made (its object may first wake after the panel used it).
    if (_subscribed) return;
    _subscribed = true;
    if (_requestAdsBtn)
        _requestAdsBtn->OnClick.Subscribe([this](Rx::Unit) { RequestRewardedAds(); }).AddTo(_ltt);
    if (_closeBtn) _closeBtn->OnClick.Subscribe([this](Rx::Unit) { Hide(); }).AddTo(_ltt);
    // The advert signals reach every card, so the handlers check _rewardedAdsRequested to find the
    // one that asked.
    Hub::AdsRewardedVideoWatched.Subscribe([this](const std::string&) { TryApplyBooster(); }).AddTo(_ltt);
    Hub::AdsRewardedVideoCancelled.Subscribe([this] { OnRewardCancelled(); }).AddTo(_ltt);
    Hub::Cleanup
        .Subscribe([this](Rx::Unit) {
            if (_commissioned) Decommission();
        })
        .AddTo(_ltt);
    if (_showHideTweener)
        _showHideTweener->OnAReached()
            .Subscribe([this](bool forced) {
                // Only a played-out closing puts the card away. Show jumps to A just before
                // opening, and a forced arrival must not switch off the fresh card.
                if (!forced) Decommission();
            })
            .AddTo(_ltt);
}

void BoosterAdsPanelItem::OnDestroy() {
    StopTimer();
    _ltt.Dispose();
}

void BoosterAdsPanelItem::Commission() {
    Subscribe();
    _commissioned = true;
    if (_progressBarUI) _progressBarUI->ProgressChanged(1.0f, true);
    Object().SetActive(true);
}

// Resets all per-offer state, so the next Commission starts clean. The timer is stopped here too,
// as Cleanup can come while the offer is still open.
void BoosterAdsPanelItem::Decommission() {
    StopTimer();
    _isActive = false;
    _rewardedAdsRequested = false;
    _commissioned = false;
    Object().SetActive(false);
}

void BoosterAdsPanelItem::Init(const Boosters::BoosterPickup& pickup, BoosterAdsPanel& panel) {
    if (pickup.Data()) Init(*pickup.Data(), panel);
}

void BoosterAdsPanelItem::Init(const Boosters::BoosterBaseData& booster, BoosterAdsPanel& panel) {
    // Only the address is kept, so the definition must outlive the offer; TryApplyBooster reads it
    // after the advert.
    _boosterData = &booster;
    _boosterAdsPanel = &panel;
    _isActive = true;
    const BoosterIconLook icon =
        panel.Icons() ? panel.Icons()(booster.AdsBoosterUIIcon()) : BoosterIconLook{};
    if (_boosterIcon) _boosterIcon->SetText(icon.Glyph);
    if (_boosterIconBack) _boosterIconBack->Color = icon.Color;
    if (_boosterNameText) Progress::LocaleExt::Bind(*_boosterNameText, booster.BoosterNameKey());
    if (_boosterBonusText) Progress::LocaleExt::Bind(*_boosterBonusText, booster.BoosterAdsBonusTextKey());
    // Set before StartTimer, which does nothing when the timer already runs; then only the time
    // left starts over.
    _timerLeft = _openTime;
    StartTimer();
    SetupAdsBonusState(booster.HasAdsBonus());
    // Sets the button right away instead of leaving it in the previous offer's state until the
    // panel's next update.
    UpdateAdsAvailability(Monetization::AdsController::IsConnected() &&
                          Monetization::AdsController::IsRewardedLoaded());
    Show();
}

void BoosterAdsPanelItem::AttachTo(Engine::Transform& parent) {
    GetTransform().SetParent(&parent, false);
}

void BoosterAdsPanelItem::Show() {
    if (!_showHideTweener) return;
    // Starting from A makes a reused card play its whole opening, wherever its last animation
    // stopped.
    _showHideTweener->ForceA();
    _showHideTweener->DoB();
}

// Closes an open offer once; later calls return at the first check. With a tweener the object
// stays on until the closing ends, yet the panel is told at once, so its active card is released
// without waiting for the animation.
void BoosterAdsPanelItem::Hide() {
    if (!_isActive) return;
    StopTimer();
    _isActive = false;
    if (_showHideTweener)
        _showHideTweener->DoA();
    else
        Decommission();
    if (_boosterAdsPanel) _boosterAdsPanel->OnItemRemoved(*this);
}

void BoosterAdsPanelItem::RequestRewardedAds() {
    if (!_boosterAdsPanel || !_boosterAdsPanel->CanActivateBooster() || !_isActive || _rewardedAdsRequested)
        return;
    // Set before the advert is asked for, because the result handlers ignore a card without it.
    // With no controller, the cancel signal fired below comes straight back to OnRewardCancelled,
    // which closes the card.
    _rewardedAdsRequested = true;
    Hub::PlayBtnClick.Fire();
    if (Monetization::AdsController* ads = Monetization::AdsController::Instance())
        ads->ShowRewarded(_adsPlacement);
    else
        Hub::AdsRewardedVideoCancelled.Fire();
}

void BoosterAdsPanelItem::TryApplyBooster() {
    // A click on the advert and its reward both report a watch: the first one counts.
    if (!_rewardedAdsRequested) return;
    _rewardedAdsRequested = false;
    if (_boosterAdsPanel && _boosterData) _boosterAdsPanel->ApplyBooster(*_boosterData);
    Hide();
}

// A cancelled advert that this card did not request leaves it open.
void BoosterAdsPanelItem::OnRewardCancelled() {
    if (_rewardedAdsRequested) Hide();
    _rewardedAdsRequested = false;
}

void BoosterAdsPanelItem::UpdateAdsAvailability(bool available) {
    if (_requestAdsBtn) _requestAdsBtn->Interactable = available;
}

void BoosterAdsPanelItem::SetupAdsBonusState(bool hasBonus) {
    // Sets both states, since the previous offer on this card may have had a bonus where this one
    // has none.
    for (Engine::SceneObject* obj : _boosterAdsBonusObjects)
        if (obj) obj->SetActive(hasBonus);
}

void BoosterAdsPanelItem::StartTimer() {
    if (_timerRunning) return;
    _timerRunning = true;
    Core::UpdateSystemExt::StartUpdate(this);
}

void BoosterAdsPanelItem::StopTimer() {
    if (!_timerRunning) return;
    _timerRunning = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

// Maps the remaining time onto the bar's own range. With 2 of 8 seconds left and a range of 0.1 to
// 0.9, left is 0.25 and the bar shows 0.1 + 0.8 * 0.25 = 0.3. The clamp covers a last step that
// overshoots zero, and an open time of zero gives an empty bar and closes on the first step.
void BoosterAdsPanelItem::RunProgressBar(float deltaTime) {
    _timerLeft -= deltaTime;
    const float left = _openTime > 0.0f ? std::clamp(_timerLeft / _openTime, 0.0f, 1.0f) : 0.0f;
    if (_progressBarUI)
        _progressBarUI->ProgressChanged(_minProgressValue + (_maxProgressValue - _minProgressValue) * left,
                                        false);
    if (_timerLeft <= 0.0f) Hide();
}

} // namespace UI
