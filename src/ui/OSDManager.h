#pragma once
// Keeps a floating label over every running harvester the game camera sees.
// A harvester is registered when it starts running (Hub.HarvesterSpawned) and
// unregistered when it stops (seen at the next late update); registrations
// before the manager exists, or while no match runs, wait and are served once
// a match runs. Labels are pooled: hidden ones wait in a queue, more are made
// m_TemplatesCount at a time. Once the pool is big enough nothing allocates.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {
class Canvas;
class CameraComponent;
class SceneObject;
} // namespace Engine
namespace Harvesters {
class HarvesterMachine;
}

namespace UI {

class PlayerOSDUI;

class OSDManager : public Engine::Behaviour {
public:
    ~OSDManager() override;

    // ---- designer fields
    int m_TemplatesCount = 5;
    // Makes one hidden label under the given parent.
    std::function<PlayerOSDUI*(Engine::SceneObject& parent)> m_Prefab;
    // Parent of the labels.
    Engine::SceneObject* m_Root = nullptr;
    Engine::Canvas* _canvas = nullptr;
    Engine::CameraComponent* _camera = nullptr;

    static OSDManager* Instance() { return s_instance; }

    static void RegisterPlayer(Harvesters::HarvesterMachine* harvester);
    static void UnregisterPlayer(Harvesters::HarvesterMachine* harvester);
    // Publishes Hub.PlayerLevelUp when a manager exists.
    static void PlayerLevelUp(Harvesters::HarvesterMachine* harvester);
    // Every label back to the queue; nothing waits any more.
    static void Clear();

    // The label shown for a player index, or nullptr.
    PlayerOSDUI* LabelOf(int playerIndex) const;
    // (player index, label), by player index.
    const std::vector<std::pair<int, PlayerOSDUI*>>& ActiveLabels() const { return _activePlayers; }
    std::size_t PooledLabels() const { return _inactivePlayers.size(); }

    // Tests only: forgets the instance and the waiting registrations.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Prewarm();
    void AddPlayer(Harvesters::HarvesterMachine* harvester);
    void RemovePlayer(Harvesters::HarvesterMachine* harvester);
    void ClearAll();
    void Place(PlayerOSDUI& label);

    static inline OSDManager* s_instance = nullptr;
    static inline std::vector<Harvesters::HarvesterMachine*> RegisteredPlayers;
    bool _initialized = false;
    std::vector<std::pair<int, PlayerOSDUI*>> _activePlayers;
    // Oldest first.
    std::vector<PlayerOSDUI*> _inactivePlayers;
    std::vector<PlayerOSDUI*> _allLabels;
    bool _matchRunning = false;
    // In registration order, so labels are handed out the same way every run.
    std::vector<Harvesters::HarvesterMachine*> _nonRunningBuffer;
    std::vector<Harvesters::HarvesterMachine*> _serving;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
