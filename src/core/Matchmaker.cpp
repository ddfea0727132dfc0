/*
 * Ranks the roster by score while a match is played. Hub signals deliver the roster and switch the
 * per-frame update on and off; each update refills one buffer, sorts it and fires the results. The
 * roster and the score reader must both be present before the first update.
 */
#include "core/Matchmaker.h"

#include "core/UpdateSystemExt.h"

#include <algorithm>
#include <stdexcept>

namespace Core {

Matchmaker::Matchmaker() {
    _buffer.reserve(InitialBufferCapacity);
}

void Matchmaker::Awake() {
    Hub::PlayersAvailable.Subscribe([this](const HubPlayerList* players) { _players = players; })
        .AddTo(_subs);
    Hub::GameplayEntered.Subscribe([this](GameState) { StartMatch(); }).AddTo(_subs);
    Hub::GameplayExited.Subscribe([this] { StopMatch(); }).AddTo(_subs);
}

void Matchmaker::OnDisable() {
    UpdateSystemExt::StopUpdate(this);
}

void Matchmaker::OnDestroy() {
    UpdateSystemExt::StopUpdate(this);
    _subs.Dispose();
}

void Matchmaker::StartMatch() {
    UpdateSystemExt::StartUpdate(this);
}

void Matchmaker::StopMatch() {
    // Per-frame ranking ends first, then one last ranking publishes the final scores.
    UpdateSystemExt::StopUpdate(this);
    // Without a roster there is nothing to rank; failing here would break the
    // state change that fired the signal rather than one dispatch call.
    if (_players != nullptr) UpdateLeaderboard();
}

bool Matchmaker::ByHarvestedAmount(const Harvesters::PlayerData* a, const Harvesters::PlayerData* b) const {
    // std::sort needs a strict comparison, so >= would be invalid; tied players have no guaranteed
    // order.
    return _reader.Score(*a) > _reader.Score(*b);
}

void Matchmaker::UpdateLeaderboard() {
    if (_players == nullptr) throw std::logic_error("Matchmaker: no players available yet");
    if (_reader.Score == nullptr || _reader.IsPlayer == nullptr)
        throw std::logic_error("Matchmaker: no player score reader set");
    _buffer.clear();
    for (Harvesters::PlayerData* p : *_players)
        if (p != nullptr) _buffer.push_back(p);
    // Sorts copied pointers, leaving the roster's own order untouched.
    std::sort(_buffer.begin(), _buffer.end(),
              [this](const Harvesters::PlayerData* a, const Harvesters::PlayerData* b) {
                  return ByHarvestedAmount(a, b);
              });
    for (std::size_t i = 0; i < _buffer.size(); ++i) {
        if (_reader.IsPlayer(*_buffer[i])) {
            // Places start at 1: the user at index 2 is in place 3.
            Hub::PlayerPlaceUpdated.Fire(static_cast<int>(i) + 1);
            break;
        }
    }
    // Receivers get the buffer itself, which the next update overwrites.
    Hub::LeaderboardUpdated.Fire(&_buffer);
}

} // namespace Core
