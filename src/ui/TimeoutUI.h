#pragma once
// The time-out result: the final table of every harvester of the match, the
// plants earned, and the multiplier offer (always placement "collect_x2") at
// the chance _multiplierRewardChance.
#include "ui/ResultScreenUI.h"

namespace Harvesters {
class PlayerData;
}

namespace UI {

class PlayerTable;

class TimeoutUI : public ResultScreenUI {
public:
    static constexpr const char* ScreenName = "TimeoutUI";
    static constexpr const char* OfferPlacement = "collect_x2";

    // ---- designer fields
    float _multiplierRewardChance = 0.3f;
    PlayerTable* _playerTable = nullptr;

    // The last leaderboard list received (highest share first).
    const std::vector<Harvesters::PlayerData*>& SortedPlayers() const { return _sortedPlayers; }

protected:
    void Awake() override;
    void OnDestroy() override;
    Core::GameOverReason Reason() const override { return Core::GameOverReason::Timeout; }
    std::string Placement() const override { return OfferPlacement; }
    float MultiplierChance() const override { return _multiplierRewardChance; }
    void SetUpBefore() override;

private:
    std::vector<Harvesters::PlayerData*> _sortedPlayers;
    Rx::CompositeDisposable _timeoutLtt;
};

} // namespace UI
