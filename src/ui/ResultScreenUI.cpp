/*
 * Runs a match's result screen from the game-over signal to the rate-us state. Show calls SetUp,
 * which records the share, draws a multiplier and either offers it through a rewarded advert or
 * leaves only the collect button. While an offer stands, Update watches the advert and the
 * timeout. Collecting, or the answer to a requested advert, ends in GoOn, which hides the screen
 * and moves on. _rewardedRequested links a click to its answer, since the advert signals are
 * shared through the Hub.
 */
#include "ui/ResultScreenUI.h"

#include "ui/GOHarvestPanelUI.h"

#include "analytics/AnalyticsManager.h"
#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetization/AdsController.h"
#include "progress/GameData.h"
#include "progress/LevelsSettings.h"
#include "progress/Locale.h"

namespace UI {

using Core::Hub;
using Monetization::AdsController;

// The chance itself still counts as a hit: with chance 0.3, r = 0.3 offers and r = 0.31 does not.
// Field 9 of 10 can have an offer, field 10 of 10 cannot. Without a level list SetUp passes 0 and
// 0, and 0 < 0 gives no offer.
bool ResultScreenUI::OffersMultiplier(float chance, float r, int levelNumber, int levelsCount,
                                      bool rewardedReady) {
    return r <= chance && levelNumber < levelsCount && rewardedReady;
}

void ResultScreenUI::Awake() {
    Hub::GameOver
        .Subscribe([this](const Core::GameOverData& d) {
            // Both result screens hear this signal; the derived class's Reason() picks the one
            // that opens.
            if (d.Reason == Reason()) Show();
        })
        .AddTo(_ltt);
    Hub::HideAllScreens.Subscribe([this] { Hide(); }).AddTo(_ltt);
    Hub::AdsRewardedVideoWatched.Subscribe([this](const std::string& r) { OnRewardWatched(r); }).AddTo(_ltt);
    Hub::AdsRewardedVideoCancelled.Subscribe([this] { OnRewardCancelled(); }).AddTo(_ltt);
    if (_collectBtn) _collectBtn->OnClick.Subscribe([this](Rx::Unit) { OnCollectClicked(); }).AddTo(_ltt);
    if (_multiCollectBtn)
        _multiCollectBtn->OnClick.Subscribe([this](Rx::Unit) { OnMultiplyClicked(); }).AddTo(_ltt);
    if (titleText) titleText->OutlineColor = titleUnderlayColor;
    if (_root) _root->SetActive(false);
}

void ResultScreenUI::OnDestroy() {
    _ltt.Dispose();
}

// The designer's list wins over the one held by the match lifecycle; the result is null when
// neither exists.
Progress::LevelsSettings* ResultScreenUI::Levels() const {
    if (_levelsSettings) return _levelsSettings;
    const Core::IngameManager* ingame = Core::IngameManager::Instance();
    return ingame ? ingame->_levelsSettings : nullptr;
}

void ResultScreenUI::Show() {
    if (_root) _root->SetActive(true);
    _isActive = true;
    SetUp();
    Hub::GameOverPopupShown.Fire();
}

// Clearing the request here makes OnRewardWatched and OnRewardCancelled ignore an advert answer
// that arrives after the screen has closed.
void ResultScreenUI::Hide() {
    _rewardedRequested = false;
    _isActive = false;
    _updating = false;
    if (_root) _root->SetActive(false);
}

void ResultScreenUI::SetUp() {
    SetUpBefore();
    Core::IngameManager* ingame = Core::IngameManager::Instance();
    const std::string levelId = ingame ? ingame->CurrentLevelId : std::string();
    const float share = ingame ? std::max(0.0f, ingame->EarnedScore()) : 0.0f;
    // The share is saved before the best is read back, so the best given to SetUpAfter already
    // takes this match into account. A negative score counts as 0.
    Progress::GameData::SetBestPercentLevel(levelId, share);
    SetUpAfter(share, Progress::GameData::GetBestPercentOfLevel(levelId));
    if (harvestPanelUI) harvestPanelUI->Init(ingame ? ingame->EarnedPlants() : nullptr);

    _drawnMultiplier = _rewardMultipliers.empty()
                           ? 1
                           : _rewardMultipliers[static_cast<std::size_t>(
                                 Engine::Random::Range(0, static_cast<int>(_rewardMultipliers.size())))];
    // The multiplier is stored whether or not it is offered; HasRewardMultiplier is raised
    // separately, in OnRewardWatched. An empty list gives 1.
    if (ingame) ingame->RewardMultiplier = _drawnMultiplier;
    OnMultiplierDrawn(_drawnMultiplier);

    Progress::LevelsSettings* levels = Levels();
    const int number = levels ? levels->GetLevelNumber(levelId) : 0;
    const int count = levels ? levels->LevelsCount() : 0;
    const float r = Engine::Random::Value01();
    _offering = OffersMultiplier(MultiplierChance(), r, number, count, AdsController::IsRewardedReady());
    if (!_offering) {
        ShowCollectOnly();
        return;
    }
    if (_rewardMultiplierText) {
        _rewardMultiplierText->SetText(Progress::Locale::FormatText(
            _rewardMultiplierStr, {Progress::Locale::GetLocal(_getKey), std::to_string(_drawnMultiplier)}));
    }
    // The offer first stands alone. Update brings the collect button back after
    // showCollectBtnTimeout, or swaps the two buttons if the advert is lost before that.
    if (_multiCollectBtn) _multiCollectBtn->Object().SetActive(true);
    if (_collectBtn) _collectBtn->Object().SetActive(false);
    _btnTimeoutTimer = showCollectBtnTimeout;
    _updating = true;
}

void ResultScreenUI::ShowCollectOnly() {
    _offering = false;
    _updating = false;
    if (_multiCollectBtn) _multiCollectBtn->Object().SetActive(false);
    if (_collectBtn) _collectBtn->Object().SetActive(true);
}

void ResultScreenUI::Update() {
    if (!_updating) return;
    // While its advert plays the offer stays as it is.
    if (_rewardedRequested) return;
    if (!AdsController::IsRewardedReady()) {
        ShowCollectOnly();
        return;
    }
    _btnTimeoutTimer -= GetScene().Loop().Time().DeltaTime;
    if (_btnTimeoutTimer <= 0.0f) {
        if (_collectBtn) _collectBtn->Object().SetActive(true);
        // Once both buttons show, the per-frame checks stop, so OnMultiplyClicked asks again
        // whether the advert is ready.
        _updating = false;
    }
}

void ResultScreenUI::Track(Analytics::AdsType type, const std::string& placement, const char* result) {
    _tracking.Type = type;
    _tracking.Placement = placement;
    _tracking.Result = result;
    Hub::TrackAdWatched.Fire(&_tracking);
}

void ResultScreenUI::OnMultiplyClicked() {
    if (!_isActive || _rewardedRequested || !AdsController::IsRewardedReady()) return;
    // Must be set before the advert is asked for: OnRewardCancelled, called below when there is no
    // controller, returns at once without it. It also blocks a second click and the collect
    // button.
    _rewardedRequested = true;
    Hub::PlayBtnClick.Fire();
    // Kept so that the answer is tracked under the same placement as the request.
    _requestedPlacement = Placement();
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->VideoAdsAvailableEvent(Analytics::AdsType::Reward, _requestedPlacement, "success");
    if (AdsController* ads = AdsController::Instance())
        ads->ShowRewarded(_requestedPlacement);
    else
        OnRewardCancelled();
}

void ResultScreenUI::OnRewardWatched(const std::string&) {
    if (!_rewardedRequested) return;
    // The close notice that follows the reward (and a second watch notice after
    // a click) must find the request answered.
    _rewardedRequested = false;
    Track(Analytics::AdsType::Reward, _requestedPlacement, Analytics::AdsWatchedTrackingData::Watched);
    // The flag is raised before GoOn leaves the result screen for the next state.
    if (Core::IngameManager* ingame = Core::IngameManager::Instance()) ingame->HasRewardMultiplier = true;
    GoOn();
}

// A cancelled advert does not bring the offer back: the screen moves on without the multiplier.
void ResultScreenUI::OnRewardCancelled() {
    if (!_rewardedRequested) return;
    _rewardedRequested = false;
    Track(Analytics::AdsType::Reward, _requestedPlacement, Analytics::AdsWatchedTrackingData::Cancelled);
    GoOn();
}

// Collecting goes on with or without an interstitial; one that is not ready is only reported to
// analytics.
void ResultScreenUI::OnCollectClicked() {
    if (!_isActive || _rewardedRequested) return;
    Hub::PlayBtnClick.Fire();
    Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance();
    AdsController* ads = AdsController::Instance();
    if (ads && AdsController::IsInterstitialReady()) {
        if (analytics)
            analytics->VideoAdsAvailableEvent(Analytics::AdsType::Interstitial, "collect", "success");
        // The callback only tracks the outcome. GoOn below does not wait for it, so the screen may
        // already be hidden when it runs.
        ads->ShowInterstitial([this](bool watched, const std::string&) {
            Track(Analytics::AdsType::Interstitial, "collect",
                  watched ? Analytics::AdsWatchedTrackingData::Watched
                          : Analytics::AdsWatchedTrackingData::Cancelled);
        });
    } else if (analytics) {
        analytics->VideoAdsAvailableEvent(Analytics::AdsType::Interstitial, "collect", "not_available");
    }
    GoOn();
}

void ResultScreenUI::GoOn() {
    // Hiding first clears the active and request flags, so further clicks are ignored while the
    // game state changes.
    Hide();
    if (Core::GameManager* gm = Core::GameManager::Instance()) gm->ShowRateUs();
}

} // namespace UI
