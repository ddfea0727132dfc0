#pragma once
// The rivals' pool: hands out rival harvesters built from the rival template,
// knows which are out, and resets or gives them back between lives and
// matches. Rivals the designer placed in the scene (persistent bots) are only
// ever reset, never pooled.
#include "engine/app/IdentitySet.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Harvesters {

class HarvesterMachine;

class AIPlayersManager : public Engine::Behaviour {
public:
    // ---- designer fields
    // Template of a rival harvester (its root carries the HarvesterMachine).
    std::string _prefab;
    // Rival harvesters placed in the scene by the designer; may be empty.
    std::vector<HarvesterMachine*> m_PersistentBots;

    // Rivals taken from the pool and not given back.
    int Spawned() const { return static_cast<int>(_spawned.Size()); }
    // A rival from the pool (commissioned by it), counted as spawned.
    HarvesterMachine& SpawnMachine();
    // A persistent bot is reset; a pooled rival is reset and given back; anyone else is left alone.
    void DespawnPlayer(HarvesterMachine& player);
    // Resets every pooled rival and forgets them (they stay out of the pool).
    void DespawnAll();
    bool IsSpawned(const HarvesterMachine& player) const { return _spawned.Contains(&player); }
    bool IsPersistentBot(const HarvesterMachine& player) const;
    // Stopped, skin shown, a fresh life prepared.
    void ResetPlayer(HarvesterMachine& player);
    // Every persistent bot starts over on its own spot.
    void RestartPersistentBots();

private:
    Engine::IdentitySet<HarvesterMachine> _spawned;
};

} // namespace Harvesters
