#pragma once
// The leaderboard during play: every frame of a match the players are ranked
// by their harvested share, the user's place goes out on
// Hub.PlayerPlaceUpdated and the ranked list on Hub.LeaderboardUpdated.
#include "core/IUpdatable.h"
#include "core/signals/Hub.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Core {

// How the leaderboard reads a player record, which the roster's folder owns:
// its score (harvested percentage) and whether it is the user.
struct PlayerScoreReader {
    double (*Score)(const Harvesters::PlayerData& player) = nullptr;
    bool (*IsPlayer)(const Harvesters::PlayerData& player) = nullptr;
};

class Matchmaker : public Engine::Behaviour, public IUpdatable {
public:
    static constexpr std::size_t InitialBufferCapacity = 4;

    Matchmaker();

    // Set by whoever provides the roster, before the first match.
    void SetPlayerReader(PlayerScoreReader reader) { _reader = reader; }

    // Ranks the players; fails (std::logic_error) before Hub.PlayersAvailable
    // delivered them or without a reader.
    void UpdateLeaderboard();
    // Per-frame updates for the match; StopMatch ranks once more.
    void StartMatch();
    void StopMatch();
    void OnSystemUpdate(float deltaTime) override { UpdateLeaderboard(); }

    // The last ranking, highest score first; refilled every update.
    const HubPlayerList& Leaderboard() const { return _buffer; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool ByHarvestedAmount(const Harvesters::PlayerData* a, const Harvesters::PlayerData* b) const;

    // The roster's live list (the roster owns it and outlives every match).
    const HubPlayerList* _players = nullptr;
    HubPlayerList _buffer;
    PlayerScoreReader _reader;
    Rx::CompositeDisposable _subs;
};

} // namespace Core
