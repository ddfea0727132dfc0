#include "ui/RankerManager.h"

#include "ui/RankPlateUI.h"

#include "core/signals/Hub.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/PlayerData.h"

#include <algorithm>

namespace UI {

void RankerManager::Awake() {
    Core::Hub::ResetGameplayData.Subscribe([this] { ResetPlates(); }).AddTo(_ltt);
    Core::Hub::LeaderboardUpdated
        .Subscribe([this](const Core::HubPlayerList* players) {
            if (players) SetupPlates(*players);
        })
        .AddTo(_ltt);
    _sortedPlates.reserve(_plates.size());
    _platesInUse.reserve(_plates.size());
    _positions.reserve(_plates.size());
    _plateLookup.reserve(_plates.size());
    ResetPlates();
    // Every plate in its place for the rule, and hidden.
    UpdatePositions(_plates, false);
    for (RankPlateUI* p : _plates)
        p->SetActive(false);
}

void RankerManager::OnDestroy() {
    _ltt.Dispose();
}

void RankerManager::ResetPlates() {
    _plateLookup.clear();
    _availablePlates.assign(_plates.begin(), _plates.end());
}

RankPlateUI* RankerManager::PlateOf(const Harvesters::PlayerData* player) const {
    for (const auto& [p, plate] : _plateLookup)
        if (p == player) return plate;
    return nullptr;
}

void RankerManager::SetupPlates(const std::vector<Harvesters::PlayerData*>& players) {
    _sortedPlates.clear();
    _platesInUse.clear();
    for (Harvesters::PlayerData* player : players) {
        if (!player) continue;
        RankPlateUI* plate = PlateOf(player);
        if (!plate) {
            // The HUD has a plate for every harvester of a match; a player beyond them goes without.
            if (_availablePlates.empty()) continue;
            plate = _availablePlates.back();
            _availablePlates.pop_back();
            _plateLookup.emplace_back(player, plate);
        }
        const Harvesters::HarvesterMachine* machine = player->Machine;
        if (!machine || machine->IsDead()) continue;
        _platesInUse.push_back(plate);
        plate->SetName(player->Name);
        plate->SetColor(machine->Color());
        plate->UpdateScore(player->Score());
        plate->SetIsUser(player->IsPlayer());
        _sortedPlates.push_back(plate);
        plate->SetPlace(static_cast<int>(_sortedPlates.size()));
    }
    for (RankPlateUI* p : _plates) {
        const bool inUse = std::find(_platesInUse.begin(), _platesInUse.end(), p) != _platesInUse.end();
        p->SetActive(inUse);
    }
    UpdatePositions(_sortedPlates, true);
}

void RankerManager::Positions(const std::vector<RankPlateUI*>& plates, glm::vec2 initialOffset,
                              glm::vec2 plateOffset, float spacing, std::vector<glm::vec2>& out) {
    out.clear();
    float x = initialOffset.x;
    float y = initialOffset.y + plateOffset.y;
    const float s = plateOffset.y < 0.0f ? -1.0f : 1.0f;
    for (const RankPlateUI* plate : plates) {
        out.emplace_back(x, y);
        x += plateOffset.x;
        y += s * (plate->Size().y + spacing);
    }
}

void RankerManager::UpdatePositions(const std::vector<RankPlateUI*>& plates, bool animated) {
    Positions(plates, _initialOffset, m_PlateOffset, m_PlateSpacing, _positions);
    for (std::size_t i = 0; i < plates.size(); ++i) {
        if (animated) {
            plates[i]->MoveTo(_positions[i], _sortDuration);
        } else {
            plates[i]->SetPosition(_positions[i]);
            plates[i]->MoveTo(_positions[i], 0.0f);
        }
    }
}

} // namespace UI
