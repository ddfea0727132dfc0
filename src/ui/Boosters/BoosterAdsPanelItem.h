#pragma once
// One card of the advert offer panel: the booster the user drove over on an
// advert pick-up, its name and advert bonus, a bar counting the card's open
// time down, a button that plays a rewarded advert for it and a close button.
// The advert's reward gives the booster with its bonus and closes the card;
// an advert closed early, the close button or the end of the time close it
// without the booster. Cards are pooled: a card goes back once its closing
// animation has ended.
#include "core/IUpdatable.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Boosters {
class BoosterBaseData;
class BoosterPickup;
} // namespace Boosters
namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace Engine
namespace Util {
class ABTweener;
}

namespace UI {

class BoosterAdsPanel;
class ProgressBarUI;

class BoosterAdsPanelItem : public Engine::Behaviour, public Core::IUpdatable {
public:
    static constexpr const char* AdsPlacement = "boosterAds";

    // ---- designer fields
    std::string _adsPlacement = AdsPlacement;
    // The card's badge: the booster's icon (the definition's advert icon) on a disc of its colour.
    Engine::Text* _boosterIcon = nullptr;
    Engine::Image* _boosterIconBack = nullptr;
    // Seconds the card stays open, and the bar's value when it opens and when the time is up.
    float _openTime = 21.0f;
    float _minProgressValue = 0.0f;
    float _maxProgressValue = 0.633f;
    ProgressBarUI* _progressBarUI = nullptr;
    Engine::Text* _boosterNameText = nullptr;
    Engine::Text* _boosterBonusText = nullptr;
    // Shown only for boosters with an advert bonus.
    std::vector<Engine::SceneObject*> _boosterAdsBonusObjects;
    Engine::Button* _requestAdsBtn = nullptr;
    Engine::Button* _closeBtn = nullptr;
    // A hidden, B shown.
    Util::ABTweener* _showHideTweener = nullptr;

    // ---- pool element state
    bool IsCommissioned() const { return _commissioned; }
    // Free for the panel to take.
    bool IsAvailable() const { return !_commissioned; }

    // ---- properties
    bool IsActive() const { return _isActive; }
    bool RewardedAdsRequested() const { return _rewardedAdsRequested; }
    float TimerLeft() const { return _timerLeft; }
    const Boosters::BoosterBaseData* BoosterData() const { return _boosterData; }

    // ---- operations
    // Opens the card for the pick-up's booster under panel.
    void Init(const Boosters::BoosterPickup& pickup, BoosterAdsPanel& panel);
    // The same for a definition (what Init reads of the pick-up).
    void Init(const Boosters::BoosterBaseData& booster, BoosterAdsPanel& panel);
    // Re-parents the card under parent, keeping its local placement.
    void AttachTo(Engine::Transform& parent);
    // Jumps to hidden, then grows in.
    void Show();
    // Closes an open card: stops its clock, shrinks away, tells the panel.
    void Hide();
    // The request button: a rewarded advert, once, while the user's harvester can take the booster.
    void RequestRewardedAds();
    // The advert's reward: the booster with its bonus when this card asked for it.
    void TryApplyBooster();
    void UpdateAdsAvailability(bool available);
    void SetupAdsBonusState(bool hasBonus);
    void StartTimer();
    void StopTimer();
    // Counts the open time down and moves the bar towards what is left; closes at 0.
    void RunProgressBar(float deltaTime);
    // Taken from the pool: bar full at once, shown.
    void Commission();
    // Back to the pool: hidden.
    void Decommission();

    void OnSystemUpdate(float deltaTime) override { RunProgressBar(deltaTime); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void OnRewardCancelled();

    bool _rewardedAdsRequested = false;
    bool _isActive = false;
    bool _timerRunning = false;
    bool _commissioned = false;
    bool _subscribed = false;
    const Boosters::BoosterBaseData* _boosterData = nullptr;
    BoosterAdsPanel* _boosterAdsPanel = nullptr;
    float _timerLeft = 0.0f;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
