#pragma once
// The revive offer (screen type ReviveScreen): shown when the user's
// harvester was wrecked with time left and a rewarded advert is ready. A ring
// counts reviveTime seconds down while the match is paused; the revive button
// plays the advert, whose reward revives the harvester; the decline button
// (shown after noThanksBtnShowDelay), the end of the countdown, a lost
// connection or an advert closed early end the match by collision.
#include "ui/WindowUI.h"

#include "core/AdsWatchedTrackingData.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace Engine

namespace UI {

class ReviveScreen : public WindowUI {
public:
    // The advert placement of a revive.
    static constexpr const char* Placement = "revive";

    // ---- designer fields
    float reviveTime = 5.0f;           // seconds
    float noThanksBtnShowDelay = 1.5f; // seconds after the offer opens
    Engine::SceneObject* timerRoot = nullptr;
    Engine::Button* reviveBtn = nullptr;
    Engine::Button* noThanksBtn = nullptr;
    Engine::Image* timerImage = nullptr; // the ring, filled with the time left
    Engine::Text* timerText = nullptr;
    std::vector<Engine::Image*> imagesForColorize;
    std::vector<Engine::Text*> outlineTextForColorize;
    glm::vec4 _elementsColor{1.0f};

    EScreenType ScreenType() const override { return EScreenType::ReviveScreen; }

    bool IsTimerOn() const { return _isTimerOn; }
    float TimerCounter() const { return _timerCounter; }
    bool RewardedRequested() const { return _rewardedRequested; }

    // The buttons' actions (their clicks call them).
    void OnReviveClicked();
    void OnNoThanksClicked();

protected:
    void OnAwake() override;
    void OnShowBegin() override;
    void OnHideBegin() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartTimer();
    void ShowTime();
    void StopTimer(bool hideButtons);
    void CancelRevive();
    void OnRewardWatched(const std::string& result);
    void OnRewardCancelled();
    void Track(const char* result);

    bool _isTimerOn = false;
    bool _rewardedRequested = false;
    float _timerCounter = 0.0f;
    // The whole second the text shows, so it is written only when it changes.
    int _shownSecond = -1;
    Analytics::AdsWatchedTrackingData _tracking;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
