/*
 * Offers the player a revive for a rewarded advert, against a countdown. Showing the screen
 * signals a pause and starts the timer, which Update runs down until the user answers. A refusal,
 * the end of the countdown, a lost connection and a cancelled advert all meet in CancelRevive,
 * while a watched advert leads to RevivePlayer. From the click to the advert's answer
 * _rewardedRequested is set, which freezes the countdown and marks the answer as this screen's
 * own.
 */
#include "ui/ReviveScreen.h"

#include "ui/NumberTexts.h"
#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/AdsController.h"

#include <cmath>

namespace UI {

using Core::Hub;

void ReviveScreen::OnAwake() {
    if (reviveBtn) reviveBtn->OnClick.Subscribe([this](Rx::Unit) { OnReviveClicked(); }).AddTo(_ltt);
    if (noThanksBtn) noThanksBtn->OnClick.Subscribe([this](Rx::Unit) { OnNoThanksClicked(); }).AddTo(_ltt);
    Hub::AdsRewardedVideoWatched.Subscribe([this](const std::string& r) { OnRewardWatched(r); }).AddTo(_ltt);
    Hub::AdsRewardedVideoCancelled.Subscribe([this] { OnRewardCancelled(); }).AddTo(_ltt);
    // Type and placement stay the same for this screen, so they are set once and Track fills in
    // only the result.
    _tracking.Type = Analytics::AdsType::Reward;
    _tracking.Placement = Placement;
}

void ReviveScreen::OnDestroy() {
    _ltt.Dispose();
}

void ReviveScreen::OnShowBegin() {
    Hub::PauseStateChanged.OnNext(true);
    for (Engine::Text* t : outlineTextForColorize)
        if (t) t->OutlineColor = _elementsColor;
    for (Engine::Image* i : imagesForColorize)
        if (i) i->Color = _elementsColor;
    StartTimer();
}

// An advert answer that comes after hiding finds no request and is ignored.
void ReviveScreen::OnHideBegin() {
    _rewardedRequested = false;
    _isTimerOn = false;
}

void ReviveScreen::StartTimer() {
    _timerCounter = reviveTime;
    if (timerRoot) timerRoot->SetActive(true);
    // OnReviveClicked disables both buttons, so each new showing has to enable them again.
    for (Engine::Button* b : {reviveBtn, noThanksBtn})
        if (b) b->Interactable = true;
    if (reviveBtn) reviveBtn->Object().SetActive(true);
    if (noThanksBtn) noThanksBtn->Object().SetActive(false);
    // No countdown value rounds up to -1 here, so ShowTime is sure to write the text the first
    // time.
    _shownSecond = -1;
    ShowTime();
    _isTimerOn = true;
}

void ReviveScreen::ShowTime() {
    if (timerImage) timerImage->FillAmount = reviveTime > 0.0f ? _timerCounter / reviveTime : 0.0f;
    // Rounding up keeps a started second on display: 4.2 shows 5, 0.3 shows 1, and 0 appears only
    // when time is up. The text is set only when this number changes, the fill on every call.
    const int second = static_cast<int>(std::ceil(_timerCounter));
    if (second == _shownSecond) return;
    _shownSecond = second;
    if (timerText) timerText->SetText(NumberTexts::Whole(second));
}

void ReviveScreen::Update() {
    if (!IsActive() || _rewardedRequested) return;
    // Checked before _isTimerOn, so a lost connection ends the offer even when the countdown is
    // stopped.
    if (!Monetization::AdsController::IsConnected()) {
        CancelRevive();
        return;
    }
    if (!_isTimerOn) return;
    _timerCounter -= GetScene().Loop().Time().DeltaTime;
    ShowTime();
    // The refusal button joins late: with reviveTime 5 and a delay of 2 it appears once 3 seconds
    // or less are left.
    if (noThanksBtn && !noThanksBtn->Object().ActiveSelf() &&
        _timerCounter <= reviveTime - noThanksBtnShowDelay)
        noThanksBtn->Object().SetActive(true);
    if (_timerCounter <= 0.0f) CancelRevive();
}

void ReviveScreen::OnReviveClicked() {
    if (_rewardedRequested) return;
    // Set before the advert is asked for, because OnRewardCancelled does nothing without it, and
    // the branch without a controller relies on that call.
    _rewardedRequested = true;
    Hub::PlayBtnClick.Fire();
    _isTimerOn = false;
    for (Engine::Button* b : {reviveBtn, noThanksBtn})
        if (b) b->Interactable = false;
    if (Core::GameManager* gm = Core::GameManager::Instance()) gm->StopReviveTimer();
    if (Monetization::AdsController* ads = Monetization::AdsController::Instance())
        ads->ShowRewarded(Placement);
    else
        OnRewardCancelled();
}

void ReviveScreen::OnNoThanksClicked() {
    if (_rewardedRequested) return;
    Hub::PlayBtnClick.Fire();
    CancelRevive();
}

void ReviveScreen::StopTimer(bool hideButtons) {
    _isTimerOn = false;
    if (timerRoot) timerRoot->SetActive(false);
    if (!hideButtons) return;
    if (reviveBtn) reviveBtn->Object().SetActive(false);
    if (noThanksBtn) noThanksBtn->Object().SetActive(false);
}

// Lifts the pause signalled by OnShowBegin and tells the game manager before the screen is hidden.
void ReviveScreen::CancelRevive() {
    Hub::PauseStateChanged.OnNext(false);
    StopTimer(true);
    if (Core::GameManager* gm = Core::GameManager::Instance()) gm->CancelRevive();
    UIManager::HideScreen(EScreenType::ReviveScreen);
    // Not in the stack (shown without the manager): hide it all the same.
    Hide();
}

void ReviveScreen::Track(const char* result) {
    _tracking.Result = result;
    Hub::TrackAdWatched.Fire(&_tracking);
}

void ReviveScreen::OnRewardWatched(const std::string& result) {
    if (!_rewardedRequested) return;
    // A click reports a watch before the reward does: only the first counts.
    _rewardedRequested = false;
    Track(result.c_str());
    StopTimer(true);
    // The screens are closed before RevivePlayer, so the player does not come back underneath
    // them.
    UIManager::HideAllScreens();
    Hide();
    if (Core::GameManager* gm = Core::GameManager::Instance()) gm->RevivePlayer();
}

void ReviveScreen::OnRewardCancelled() {
    if (!_rewardedRequested) return;
    _rewardedRequested = false;
    Track(Analytics::AdsWatchedTrackingData::Cancelled);
    CancelRevive();
}

} // namespace UI
