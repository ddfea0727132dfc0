#pragma once
// The match HUD (screen type GamePlayHUD): the clock and the user's own share
// bar, refreshed every frame while a match runs. The leaderboard, the floating
// labels and the level-up pop-ups draw into its view as well.
#include "ui/WindowUI.h"

#include "engine/rx/CompositeDisposable.h"

namespace Core {
class GameManager;
}

namespace UI {

class GameTimerUI;
class PlayerOSDUI;

class GamePlayUI : public WindowUI {
public:
    // ---- designer fields
    GameTimerUI* timer = nullptr;
    // The user's share bar.
    PlayerOSDUI* m_BestScore = nullptr;

    EScreenType ScreenType() const override { return EScreenType::GamePlayHUD; }
    bool MatchRunning() const { return _matchRunning; }

protected:
    void OnAwake() override;
    void OnShowBegin() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnGameplayEntered();

    Core::GameManager* _gameManager = nullptr;
    bool _matchRunning = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
