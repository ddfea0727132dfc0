#include "ui/TimeoutUI.h"

#include "ui/PlayerTable.h"

#include "core/signals/Hub.h"

namespace UI {

void TimeoutUI::Awake() {
    ResultScreenUI::Awake();
    // Room for a full field, so keeping every update during play allocates nothing.
    _sortedPlayers.reserve(16);
    Core::Hub::LeaderboardUpdated
        .Subscribe([this](const Core::HubPlayerList* players) {
            if (players) _sortedPlayers.assign(players->begin(), players->end());
        })
        .AddTo(_timeoutLtt);
    // The roster of the last match is gone: its records must not be read again.
    Core::Hub::ResetGameplayData.Subscribe([this] { _sortedPlayers.clear(); }).AddTo(_timeoutLtt);
}

void TimeoutUI::OnDestroy() {
    _timeoutLtt.Dispose();
    ResultScreenUI::OnDestroy();
}

void TimeoutUI::SetUpBefore() {
    if (_playerTable) _playerTable->PopulateItems(_sortedPlayers);
}

} // namespace UI
