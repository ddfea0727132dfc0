#include "ui/RankerManager.h"

#include "ui/RankPlateUI.h"

#include "core/signals/Hub.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/PlayerData.h"

#include "engine/scene/Transform.h"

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
    _drawOrder.reserve(_plates.size());
    _appearing.reserve(_plates.size());
    // Towards the first place: against the stacking direction.
    const glm::vec2 rise(-m_PlateOffset.x, m_PlateOffset.y < 0.0f ? 1.0f : -1.0f);
    for (RankPlateUI* p : _plates)
        p->m_RiseDirection = rise;
    ResetPlates();
    // Every plate in its place for the rule, and hidden.
    UpdatePositions(_plates, false);
    for (RankPlateUI* p : _plates)
        p->SetActive(false);
}

void RankerManager::LateUpdate() {
    OrderForDrawing();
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
    // A plate coming into view (the first leaderboard of a match, a revived
    // harvester) appears at its place: sliding there from wherever it was
    // hidden would shuffle the board through wrong places.
    _appearing.clear();
    for (RankPlateUI* p : _sortedPlates)
        _appearing.push_back(p->m_Root && !p->m_Root->Object().ActiveSelf());
    for (RankPlateUI* p : _plates) {
        const bool inUse = std::find(_platesInUse.begin(), _platesInUse.end(), p) != _platesInUse.end();
        p->SetActive(inUse);
    }
    UpdatePositions(_sortedPlates, true);
    OrderForDrawing();
}

namespace {
// An insertion sort by key: stable, in place (no allocation in a frame), and a
// board has a handful of plates.
template <class Key> void SortPlatesBy(std::vector<RankPlateUI*>& plates, Key key) {
    for (std::size_t i = 1; i < plates.size(); ++i) {
        RankPlateUI* p = plates[i];
        const auto k = key(p);
        std::size_t j = i;
        for (; j > 0 && key(plates[j - 1]) > k; --j)
            plates[j] = plates[j - 1];
        plates[j] = p;
    }
}
} // namespace

void RankerManager::DrawOrder(std::vector<RankPlateUI*>& plates) {
    SortPlatesBy(plates, [](const RankPlateUI* p) { return p->Rise(); });
}

void RankerManager::OrderForDrawing() {
    // The plates as they are drawn now (a board's plates share its parent).
    _drawOrder.assign(_plates.begin(), _plates.end());
    SortPlatesBy(_drawOrder, [](RankPlateUI* p) { return p->GetTransform().SiblingIndex(); });
    // Most updates change nothing: only a board whose risers are not drawn
    // over the others is rearranged, and still plates keep their order.
    bool ordered = true;
    for (std::size_t i = 1; i < _drawOrder.size() && ordered; ++i)
        ordered = _drawOrder[i - 1]->Rise() <= _drawOrder[i]->Rise();
    if (ordered) return;
    DrawOrder(_drawOrder);
    for (RankPlateUI* p : _drawOrder) {
        Engine::Transform& t = p->GetTransform();
        if (t.Parent()) t.SetSiblingIndex(t.Parent()->ChildCount() - 1);
    }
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
        const bool appearing =
            animated && &plates == &_sortedPlates && i < _appearing.size() && _appearing[i];
        if (animated && !appearing) {
            plates[i]->MoveTo(_positions[i], _sortDuration);
        } else {
            plates[i]->SetPosition(_positions[i]);
            plates[i]->MoveTo(_positions[i], 0.0f);
        }
    }
}

} // namespace UI
