/*
 * A harvester may pass through two waiting lists before it gets a label: the static
 * RegisteredPlayers until the instance has started, then _nonRunningBuffer until a match runs.
 * Labels move between the _inactivePlayers queue and _activePlayers, which stays sorted by player
 * index. During a match LateUpdate serves the waiting harvesters, then takes labels from those
 * that stopped running, and places the remaining labels last.
 */
#include "ui/OSDManager.h"

#include "ui/PlayerOSDUI.h"

#include "core/signals/Hub.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "field/VisibilitySystem.h"
#include "harvesters/HarvesterMachine.h"

#include <algorithm>

namespace UI {

OSDManager::~OSDManager() {
    if (s_instance == this) s_instance = nullptr;
}

void OSDManager::ResetForTests() {
    s_instance = nullptr;
    RegisteredPlayers.clear();
}

void OSDManager::Awake() {
    // The first manager to wake becomes the instance. A later one leaves it alone, and the same
    // check on teardown keeps it from clearing another manager's pointer.
    if (s_instance == nullptr) s_instance = this;
    Core::Hub::HarvesterSpawned.Subscribe([](Harvesters::HarvesterMachine* h) { RegisterPlayer(h); })
        .AddTo(_ltt);
    Core::Hub::GameplayEntered.Subscribe([this](Core::GameState) { _matchRunning = true; }).AddTo(_ltt);
    // Leaving play just stops the updates; the labels go back to the queue on ResetGameplayData or
    // Cleanup.
    Core::Hub::GameplayExited.Subscribe([this] { _matchRunning = false; }).AddTo(_ltt);
    Core::Hub::ResetGameplayData.Subscribe([] { Clear(); }).AddTo(_ltt);
    // Harvesters may be destroyed with the menu's cleanup: no label keeps one.
    Core::Hub::Cleanup.Subscribe([](const Rx::Unit&) { Clear(); }).AddTo(_ltt);
}

void OSDManager::Start() {
    _activePlayers.reserve(16);
    _inactivePlayers.reserve(16);
    _nonRunningBuffer.reserve(16);
    _serving.reserve(16);
    Prewarm();
    _initialized = true;
    if (s_instance != this) return;
    std::vector<Harvesters::HarvesterMachine*> waiting;
    // The static list is emptied as it is handed over. If no match runs yet, AddPlayer moves these
    // harvesters on to _nonRunningBuffer.
    waiting.swap(RegisteredPlayers);
    for (Harvesters::HarvesterMachine* h : waiting)
        AddPlayer(h);
}

void OSDManager::OnDestroy() {
    _ltt.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

void OSDManager::Prewarm() {
    if (!m_Prefab || !m_Root) return;
    for (int i = 0; i < m_TemplatesCount; ++i) {
        PlayerOSDUI* label = m_Prefab(*m_Root);
        if (!label) return;
        label->Object().SetActive(false);
        _allLabels.push_back(label);
        _inactivePlayers.push_back(label);
    }
}

void OSDManager::RegisterPlayer(Harvesters::HarvesterMachine* harvester) {
    if (!harvester) return;
    OSDManager* m = s_instance;
    if (!m || !m->_initialized) {
        // A harvester registered twice while waiting is kept once.
        if (std::find(RegisteredPlayers.begin(), RegisteredPlayers.end(), harvester) ==
            RegisteredPlayers.end())
            RegisteredPlayers.push_back(harvester);
        return;
    }
    m->AddPlayer(harvester);
}

void OSDManager::UnregisterPlayer(Harvesters::HarvesterMachine* harvester) {
    // It may still be waiting in the static list or already be known to the instance, so both are
    // cleared.
    std::erase(RegisteredPlayers, harvester);
    if (OSDManager* m = s_instance) m->RemovePlayer(harvester);
}

void OSDManager::PlayerLevelUp(Harvesters::HarvesterMachine* harvester) {
    if (s_instance) Core::Hub::PlayerLevelUp.Fire(harvester);
}

void OSDManager::Clear() {
    RegisteredPlayers.clear();
    if (OSDManager* m = s_instance) m->ClearAll();
}

PlayerOSDUI* OSDManager::LabelOf(int playerIndex) const {
    for (const auto& [index, label] : _activePlayers)
        if (index == playerIndex) return label;
    return nullptr;
}

void OSDManager::AddPlayer(Harvesters::HarvesterMachine* harvester) {
    if (!_matchRunning) {
        if (std::find(_nonRunningBuffer.begin(), _nonRunningBuffer.end(), harvester) ==
            _nonRunningBuffer.end())
            _nonRunningBuffer.push_back(harvester);
        return;
    }
    const int index = harvester->PlayerIndex();
    // One label per player index: a harvester whose index already has a label gets no second one.
    if (LabelOf(index)) return;
    // The pool grows when the queue runs dry. If no label can be made, the harvester goes without
    // one and is not queued again.
    if (_inactivePlayers.empty()) Prewarm();
    if (_inactivePlayers.empty()) return;
    PlayerOSDUI* label = _inactivePlayers.front();
    _inactivePlayers.erase(_inactivePlayers.begin());
    // Keeps the list sorted: with 1, 3 and 4 active, index 2 goes in before 3, and index 5 goes at
    // the end.
    const auto at = std::find_if(_activePlayers.begin(), _activePlayers.end(),
                                 [index](const auto& entry) { return entry.first > index; });
    _activePlayers.emplace(at, index, label);
    label->Object().SetActive(true);
    // The owner must be set before Place, which reads it to decide whether the label shows.
    label->SetData(harvester);
    Place(*label);
}

void OSDManager::RemovePlayer(Harvesters::HarvesterMachine* harvester) {
    std::erase(_nonRunningBuffer, harvester);
    for (auto it = _activePlayers.begin(); it != _activePlayers.end(); ++it) {
        if (it->second->Owner() != harvester) continue;
        PlayerOSDUI* label = it->second;
        // The erase invalidates the iterator, so the label is copied out beforehand and the loop
        // is left by the return below.
        _activePlayers.erase(it);
        label->SetData(nullptr);
        label->Object().SetActive(false);
        _inactivePlayers.push_back(label);
        return;
    }
}

void OSDManager::ClearAll() {
    _nonRunningBuffer.clear();
    for (auto& [index, label] : _activePlayers) {
        label->SetData(nullptr);
        label->Object().SetActive(false);
        _inactivePlayers.push_back(label);
    }
    _activePlayers.clear();
}

void OSDManager::Place(PlayerOSDUI& label) {
    if (!_camera || !_canvas) return;
    Harvesters::HarvesterMachine* owner = label.Owner();
    const bool inFront = label.UpdateOSD(_camera->GetCamera(), _canvas->Size());
    // Only harvesters the player can see carry a label.
    const bool shown = inFront && owner && !owner->IsDead() &&
                       Field::VisibilitySystem::IsItemVisible(owner->VisibilityIndex());
    // Switched on a change only. A hidden label stays in _activePlayers with its owner, so it can
    // reappear on a later frame.
    if (label.m_Root && label.m_Root->Object().ActiveSelf() != shown) label.m_Root->Object().SetActive(shown);
}

void OSDManager::LateUpdate() {
    if (!_matchRunning) return;
    if (!_nonRunningBuffer.empty()) {
        // Both buffers keep their room: nothing allocates.
        _serving.swap(_nonRunningBuffer);
        for (Harvesters::HarvesterMachine* h : _serving)
            AddPlayer(h);
        _serving.clear();
    }
    // A harvester that stopped running loses its label.
    for (std::size_t i = _activePlayers.size(); i-- > 0;) {
        // Walking from the back keeps the indices valid: removing entry 2 of 4 shifts only entry
        // 3, which was already checked.
        Harvesters::HarvesterMachine* owner = _activePlayers[i].second->Owner();
        if (owner && !owner->IsRunningFlag()) RemovePlayer(owner);
    }
    for (auto& [index, label] : _activePlayers)
        Place(*label);
}

} // namespace UI
