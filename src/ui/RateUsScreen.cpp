/*
 * Decides when the rating prompt may open, runs it and records the answer. A request on
 * Hub::ShowRateUs passes through OnShowRequest to Show, which either animates the prompt in or,
 * when the saved history forbids it, goes straight to Hide. A star press stores the chosen index
 * and wakes the rate button; the rate and cancel clicks save the answer, send tracking and end in
 * Hide. Hide also makes the move to the main menu, so a refused request must pass through it too.
 */
#include "ui/RateUsScreen.h"

#include "ui/StarButton.h"

#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/StorePage.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/Settings.h"

namespace UI {

using Core::Hub;
using Progress::GameData;

// A final answer blocks everything, a user who has not refused yet needs only enough sessions, and
// after a refusal both the wait and the unlock count must be met. With a delay of 86400 and a
// refusal at 1000000, now = 1086399 is too early, while 1086400 goes on to the unlock check.
bool RateUsScreen::ShouldShowRateUs(const History& h, const Thresholds& t, std::int64_t now,
                                    std::int64_t delayBetweenShows) {
    if (h.DeniedCompletely) return false;
    if (!h.FirstCancel) return h.SessionsPlayed >= t.ShowAfterSessions;
    if (now - h.LastCancelTime < delayBetweenShows) return false;
    return h.LevelUnlocks >= (h.SecondCancel ? t.LevelsToUnlockSecondTime : t.LevelsToUnlockFirstTime);
}

RateUsScreen::History RateUsScreen::SavedHistory() {
    History h;
    h.DeniedCompletely = GameData::RateUsDeniedCompletely();
    h.FirstCancel = GameData::RateUsFirstCancel();
    h.SecondCancel = GameData::RateUsSecondCancel();
    h.LastCancelTime = GameData::RateUsLastCancelTime();
    h.LevelUnlocks = GameData::RateUsLevelUnlocks();
    h.SessionsPlayed = GameData::TotalSessionsPlayed();
    return h;
}

// Without settings the thresholds stay 0, so the session and unlock counts pass at once (0 >= 0).
RateUsScreen::Thresholds RateUsScreen::CurrentThresholds() {
    Thresholds t;
    if (const Progress::MonetizationSettings* s = Progress::Settings::MonetizationSettings) {
        t.ShowAfterSessions = s->GetInt("RateUs_ShowAfterSessions");
        t.LevelsToUnlockFirstTime = s->GetInt("RateUs_LevelsToUnlockFirstTime");
        t.LevelsToUnlockSecondTime = s->GetInt("RateUs_LevelsToUnlockSecondTime");
    }
    return t;
}

std::int64_t RateUsScreen::Now() const {
    if (_clock) return _clock();
    // The loop's calendar: real time in a window, the virtual clock's in seeded runs.
    return GetScene().Loop().UnixSeconds();
}

bool RateUsScreen::ShouldShowRateUs() const {
    return ShouldShowRateUs(SavedHistory(), CurrentThresholds(), Now(), DelayBetweenShowsInSeconds);
}

void RateUsScreen::Awake() {
    // A star's position in the list becomes its index, so the list must run from the lowest star
    // to the highest.
    for (std::size_t i = 0; i < _starButtons.size(); ++i)
        if (_starButtons[i]) _starButtons[i]->Init(static_cast<int>(i), &_starButtonPressed);
    _starButtonPressed.Subscribe([this](int index) { OnStarPressed(index); }).AddTo(_ltt);
    if (_rateBtn) _rateBtn->OnClick.Subscribe([this](Rx::Unit) { OnRateClicked(); }).AddTo(_ltt);
    if (_cancelBtn) _cancelBtn->OnClick.Subscribe([this](Rx::Unit) { OnCancelClicked(); }).AddTo(_ltt);
    Hub::ShowRateUs.Subscribe([this](const auto& flags) { OnShowRequest(flags.X1, flags.X2); }).AddTo(_ltt);
    if (_root) _root->SetActive(false);
}

void RateUsScreen::OnDestroy() {
    _animation.Kill();
    _ltt.Dispose();
}

bool RateUsScreen::IsShowing() const {
    return _root && _root->ActiveSelf();
}

bool RateUsScreen::AcceptsInput() const {
    return IsShowing() && (!_cg || _cg->Interactable);
}

bool RateUsScreen::RateEnabled() const {
    return _rateBtn && _rateBtn->Interactable;
}

// Both fields must be set before Show: a refused request goes on to Hide, which reads
// _transitionToMainMenu.
void RateUsScreen::OnShowRequest(bool fromMainMenu, bool transitionToMainMenu) {
    _showReason = transitionToMainMenu ? AutoReason : UserReason;
    _transitionToMainMenu = transitionToMainMenu;
    SetRateEnabled(false);
    Show(fromMainMenu);
}

void RateUsScreen::Show(bool fromMainMenu) {
    if (!fromMainMenu && !ShouldShowRateUs()) {
        Hide(false);
        return;
    }
    if (_cg) _cg->Interactable = true;
    PlayShowAnimation();
    ClearStars();
    if (_root) _root->SetActive(true);
}

// Sets the hidden start state, then queues the steps one after another: fade in, rate button, a
// wait of _animNoThanksAfter, cancel button. Show activates _root only after this, so the prompt
// is not seen at full size first.
void RateUsScreen::PlayShowAnimation() {
    // A fade-out still running would switch _root off at its end, under the prompt just opened.
    _animation.Kill();
    if (_rateBtnTrm) _rateBtnTrm->SetLocalScale(glm::vec3(0.001f));
    if (_noThanksTrm) _noThanksTrm->SetLocalScale(glm::vec3(0.0f));
    if (_cg) _cg->Alpha = 0.0f;
    auto& tweens = Engine::Tweening::TweenManager::Of(GetScene().Loop());
    Engine::Tweening::TweenSequence sequence = tweens.Sequence();
    if (_cg) {
        Engine::CanvasGroup* group = _cg;
        sequence.Append(tweens.FromTo([group](float a) { group->Alpha = a; }, 0.0f, 1.0f, _fadeDuration));
    }
    if (_rateBtnTrm)
        sequence.Append(
            Engine::Tweening::Scale(*_rateBtnTrm, 1.0f,
                                    Engine::Random::Range(_minMaxAnimDuration.x, _minMaxAnimDuration.y))
                .SetEase(Engine::Tweening::Ease::InOutBack));
    sequence.AppendInterval(_animNoThanksAfter);
    if (_noThanksTrm)
        sequence.Append(
            Engine::Tweening::Scale(*_noThanksTrm, 1.0f,
                                    Engine::Random::Range(_minMaxAnimDuration.x, _minMaxAnimDuration.y))
                .SetEase(Engine::Tweening::Ease::Linear));
    // The prompt animates while the game below it may be paused.
    sequence.SetUnscaled();
    _animation = sequence;
}

void RateUsScreen::SetRateEnabled(bool enabled) {
    if (_rateText) _rateText->Color.a = enabled ? 1.0f : _rateTextTransparency;
    if (_rateBtn) _rateBtn->Interactable = enabled;
}

void RateUsScreen::ClearStars() {
    _lastSelectedIndex = -1;
    for (StarButton* s : _starButtons)
        if (s) s->SetState(false);
}

void RateUsScreen::OnStarPressed(int index) {
    // ClearStars sets _lastSelectedIndex back to -1, so the new index is stored after it. Index 2
    // then lights the stars with index 0, 1 and 2.
    ClearStars();
    _lastSelectedIndex = index;
    for (StarButton* s : _starButtons)
        if (s && s->Index() <= index) s->SetState(true);
    SetRateEnabled(true);
}

void RateUsScreen::Track(int stars) {
    _tracking.ShowReason = _showReason;
    _tracking.RateResult = stars;
    Hub::TrackRateUs.Fire(&_tracking);
}

// A bad identifier or a failed opening ends only this call; OnRateClicked still saves and tracks
// the rating.
void RateUsScreen::OpenStorePage() {
    const Progress::UISettings* ui = Progress::Settings::UISettings;
    const std::string id = ui ? ui->GetString(StoreAppIdKey) : std::string();
    if (!Engine::IsStoreAppId(id)) {
        Engine::Log::Error(
            "RateUsScreen: setting {} is \"{}\", not an app identifier; no store page is opened",
            StoreAppIdKey, id);
        return;
    }
    if (!_storePage) return;
    const std::string url = Engine::StorePageUrl(id);
    if (!_storePage->Open(url))
        Engine::Log::Error("RateUsScreen: the store page {} could not be opened", url);
}

void RateUsScreen::OnRateClicked() {
    if (!AcceptsInput() || _lastSelectedIndex < 0) return;
    Hub::PlayBtnClick.Fire();
    // Indexes count from 0, so 4 is the fifth star and is tracked as 5. That leaves 0 free for a
    // refusal.
    if (_lastSelectedIndex == 4) OpenStorePage();
    GameData::SetRateUsDeniedCompletely(true);
    Track(_lastSelectedIndex + 1);
    Hide(true);
}

void RateUsScreen::OnCancelClicked() {
    if (!AcceptsInput()) return;
    Hub::PlayBtnClick.Fire();
    Track(0);
    // Only a refusal on the way to the menu changes the history. The first sets FirstCancel, the
    // next SecondCancel, and later ones just renew the time and restart the unlock count.
    if (_transitionToMainMenu) {
        GameData::SetRateUsLastCancelTime(Now());
        GameData::SetRateUsLevelUnlocks(0);
        if (!GameData::RateUsFirstCancel())
            GameData::SetRateUsFirstCancel(true);
        else
            GameData::SetRateUsSecondCancel(true);
    }
    Hide(true);
}

void RateUsScreen::Hide(bool fade) {
    _animation.Kill();
    // Nothing is pressed twice while it fades out.
    if (_cg) _cg->Interactable = false;
    if (fade && _cg && IsShowing()) {
        auto& tweens = Engine::Tweening::TweenManager::Of(GetScene().Loop());
        // The tween's callbacks hold the group and the root directly, so they do not go through
        // the screen's own fields.
        Engine::CanvasGroup* group = _cg;
        Engine::SceneObject* root = _root;
        _animation = tweens
                         .To([group] { return group->Alpha; }, [group](float a) { group->Alpha = a; }, 0.0f,
                             _fadeDuration)
                         .SetUnscaled()
                         .OnComplete([root] {
                             if (root) root->SetActive(false);
                         });
    } else if (_root) {
        _root->SetActive(false);
    }
    // The flag is cleared before the call, so one request opens the menu once even if Hide runs
    // again. The menu does not wait for the fade to end.
    if (_transitionToMainMenu) {
        _transitionToMainMenu = false;
        if (Core::GameManager* gm = Core::GameManager::Instance()) gm->ShowMainMenu();
    }
}

} // namespace UI
