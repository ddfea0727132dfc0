#pragma once
// What both result screens of a match do (the collision result GameOverUI and
// the time-out result TimeoutUI): shown on Hub.GameOver with their reason,
// they record the user's best share on the field, list the plants earned,
// draw the reward multiplier and perhaps offer it through a rewarded advert,
// and lead on - through an interstitial when one may be shown - to the
// rate-us state. Hidden on Hub.HideAllScreens.
#include "core/AdsWatchedTrackingData.h"
#include "core/signals/GameOverData.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Text;
} // namespace Engine
namespace Progress {
class LevelsSettings;
}

namespace UI {

class GOHarvestPanelUI;

class ResultScreenUI : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::SceneObject* _root = nullptr;
    std::vector<int> _rewardMultipliers{3, 5, 10};
    Engine::Text* _rewardMultiplierText = nullptr;
    // {0}: the localised _getKey text, {1}: the multiplier.
    std::string _rewardMultiplierStr = "{0} X{1}";
    std::string _getKey = "get";
    Engine::Button* _collectBtn = nullptr;
    Engine::Button* _multiCollectBtn = nullptr;
    GOHarvestPanelUI* harvestPanelUI = nullptr;
    // Seconds the multiply offer stands alone before the plain collect button joins it.
    float showCollectBtnTimeout = 1.5f;
    Engine::Text* titleText = nullptr;
    glm::vec4 titleUnderlayColor{0.1f, 0.1f, 0.12f, 1.0f};
    // Level list for level numbers; none: the match lifecycle's.
    Progress::LevelsSettings* _levelsSettings = nullptr;

    // Whether the multiplier is offered: the draw r did not exceed the chance,
    // the field is not the last one (levelNumber counts from 1), and a
    // rewarded advert is ready.
    static bool OffersMultiplier(float chance, float r, int levelNumber, int levelsCount, bool rewardedReady);

    bool IsShowing() const { return _isActive; }
    bool RewardedRequested() const { return _rewardedRequested; }
    // The multiplier drawn when the screen was shown.
    int DrawnMultiplier() const { return _drawnMultiplier; }
    bool Offering() const { return _offering; }

    void Show();
    void Hide();
    // The buttons' actions (their clicks call them).
    void OnMultiplyClicked();
    void OnCollectClicked();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---- what the two screens do differently
    virtual Core::GameOverReason Reason() const = 0;
    // The advert placement of the multiplier offer.
    virtual std::string Placement() const = 0;
    // The chance of an offer, 0..1.
    virtual float MultiplierChance() const = 0;
    // Set-up before the best share is recorded (the timeout's table).
    virtual void SetUpBefore() {}
    // Set-up after it: share and best are the user's share and the field's best, in percent.
    virtual void SetUpAfter(float share, float best) {}
    virtual void OnMultiplierDrawn(int multiplier) {}

private:
    void SetUp();
    void ShowCollectOnly();
    void GoOn();
    void OnRewardWatched(const std::string& result);
    void OnRewardCancelled();
    void Track(Analytics::AdsType type, const std::string& placement, const char* result);
    Progress::LevelsSettings* Levels() const;

    float _btnTimeoutTimer = 0.0f;
    bool _rewardedRequested = false;
    bool _isActive = false;
    bool _offering = false;
    // Per-frame checks of the offer are on.
    bool _updating = false;
    int _drawnMultiplier = 0;
    std::string _requestedPlacement;
    Analytics::AdsWatchedTrackingData _tracking;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
