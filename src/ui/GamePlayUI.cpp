/*
 * Feeds the match clock and the user's share bar. Entering gameplay sets the bar's colour and
 * limits and raises a running flag, leaving it clears the flag, and LateUpdate copies values
 * across only while it is set. The hub subscriptions stay in _ltt until OnDestroy disposes of
 * them.
 */
#include "ui/GamePlayUI.h"

#include "ui/GameTimerUI.h"
#include "ui/PlayerOSDUI.h"

#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/GameConfig.h"

namespace UI {

void GamePlayUI::OnAwake() {
    _gameManager = Core::GameManager::Instance();
    Core::Hub::GameplayEntered.Subscribe([this](Core::GameState) { OnGameplayEntered(); }).AddTo(_ltt);
    Core::Hub::GameplayExited.Subscribe([this] { _matchRunning = false; }).AddTo(_ltt);
}

void GamePlayUI::OnDestroy() {
    _ltt.Dispose();
}

void GamePlayUI::OnGameplayEntered() {
    if (!_gameManager) _gameManager = Core::GameManager::Instance();
    if (m_BestScore) {
        // The user's colour (the skin's, once skins colour harvesters).
        if (_gameManager && _gameManager->Player()) m_BestScore->SetColor(_gameManager->Player()->Color());
        m_BestScore->SetLimits(0.0f, 100.0f);
    }
    _matchRunning = true;
}

void GamePlayUI::OnShowBegin() {
    if (!timer) return;
    // The configured round length comes first; the manager's time is used when there is no config.
    if (const Progress::GameConfig* config = Progress::GameConfig::Instance())
        timer->SetTimer(config->RoundTime);
    else if (_gameManager)
        timer->SetTimer(_gameManager->RoundTime());
}

void GamePlayUI::LateUpdate() {
    if (!_matchRunning || !_gameManager) return;
    if (timer) timer->UpdateTime(_gameManager->RoundTime());
    if (m_BestScore && _gameManager->Player()) {
        const glm::vec4& colour = _gameManager->Player()->Color();
        // Recolours only on a change, so an unchanged colour costs one comparison a frame.
        if (colour != m_BestScore->ShownColour()) m_BestScore->SetColor(colour);
        m_BestScore->SetProgress(_gameManager->Player()->HarvestedAmount());
    }
}

} // namespace UI
