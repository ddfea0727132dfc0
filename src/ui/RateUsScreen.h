#pragma once
// The rate-us prompt: five stars, a rate button that wakes once a star is
// chosen and a cancel button. It opens on Hub.ShowRateUs: from the settings
// panel always, on the way from a match to the main menu only when the
// automatic rule allows (sessions played before a first refusal; a day and
// some field unlocks after each refusal; never after a rating). Five stars
// open the app's store page; any rating ends automatic prompts for good.
// Hiding it on the way to the menu shows the menu.
#include "core/RateUsAData.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class IStorePage;
class SceneObject;
class Text;
class Transform;
} // namespace Engine

namespace UI {

class StarButton;

class RateUsScreen : public Engine::Behaviour {
public:
    static constexpr const char* ScreenName = "RateUsScreen";
    static constexpr const char* AutoReason = "auto_condition_met";
    static constexpr const char* UserReason = "user_action";
    // The settings key of the app's identifier in its store.
    static constexpr const char* StoreAppIdKey = "RateUs_StoreAppId";

    // The saved rate-us values the automatic rule reads.
    struct History {
        bool DeniedCompletely = false;
        bool FirstCancel = false;
        bool SecondCancel = false;
        std::int64_t LastCancelTime = 0; // Unix seconds
        int LevelUnlocks = 0;            // since the last refusal
        int SessionsPlayed = 0;
    };
    // The remote settings of the rule.
    struct Thresholds {
        int ShowAfterSessions = 0;
        int LevelsToUnlockFirstTime = 0;
        int LevelsToUnlockSecondTime = 0;
    };
    // The automatic rule, at Unix time now.
    static bool ShouldShowRateUs(const History& history, const Thresholds& thresholds, std::int64_t now,
                                 std::int64_t delayBetweenShows);

    // ---- designer fields
    std::int64_t DelayBetweenShowsInSeconds = 86400;
    glm::vec2 _minMaxAnimDuration{0.15f, 0.2f};
    float _animNoThanksAfter = 1.0f;
    float _fadeDuration = 0.15f;
    Engine::Text* _rateText = nullptr;
    float _rateTextTransparency = 0.3f;
    Engine::SceneObject* _root = nullptr;
    Engine::CanvasGroup* _cg = nullptr;
    Engine::Button* _rateBtn = nullptr;
    Engine::Transform* _rateBtnTrm = nullptr;
    Engine::Transform* _noThanksTrm = nullptr;
    Engine::Button* _cancelBtn = nullptr;
    std::vector<StarButton*> _starButtons;
    // Where five stars lead; none: nothing is opened.
    Engine::IStorePage* _storePage = nullptr;
    // The current Unix time; none: the loop's (the system clock, or the virtual clock of seeded runs).
    std::function<std::int64_t()> _clock;

    // The saved values and remote settings now.
    static History SavedHistory();
    static Thresholds CurrentThresholds();
    bool ShouldShowRateUs() const;

    bool IsShowing() const;
    int SelectedIndex() const { return _lastSelectedIndex; }
    const std::string& ShowReason() const { return _showReason; }
    bool RateEnabled() const;

    // A show request (what Hub.ShowRateUs carries).
    void OnShowRequest(bool fromMainMenu, bool transitionToMainMenu);
    // The buttons' actions (their clicks call them).
    void OnStarPressed(int index);
    void OnRateClicked();
    void OnCancelClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(bool fromMainMenu);
    void PlayShowAnimation();
    void SetRateEnabled(bool enabled);
    void ClearStars();
    void Hide(bool fade);
    void OpenStorePage();
    void Track(int stars);
    std::int64_t Now() const;
    // Shown and not fading out.
    bool AcceptsInput() const;

    int _lastSelectedIndex = -1;
    Rx::Subject<int> _starButtonPressed;
    bool _transitionToMainMenu = false;
    std::string _showReason;
    Analytics::RateUsAData _tracking;
    Engine::Tweening::Tween _animation;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
