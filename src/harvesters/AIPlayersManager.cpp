/*
 * Hands rivals out from the pool, records them in an identity set, and later resets them or gives
 * them back. That set is what the methods share: SpawnMachine adds to it, and DespawnPlayer uses
 * it to tell a pooled rival from a machine it must leave alone.
 */
#include "harvesters/AIPlayersManager.h"

#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "harvesters/HarvesterMachine.h"

#include <algorithm>

namespace Harvesters {

HarvesterMachine& AIPlayersManager::SpawnMachine() {
    HarvesterMachine& machine = GetScene().Pooler().Pool<HarvesterMachine>(_prefab);
    _spawned.Insert(&machine);
    return machine;
}

bool AIPlayersManager::IsPersistentBot(const HarvesterMachine& player) const {
    return std::find(m_PersistentBots.begin(), m_PersistentBots.end(), &player) != m_PersistentBots.end();
}

void AIPlayersManager::ResetPlayer(HarvesterMachine& player) {
    player.Stop();
    player.SetActive(true);
    player.Reset();
}

void AIPlayersManager::DespawnPlayer(HarvesterMachine& player) {
    if (IsPersistentBot(player)) {
        ResetPlayer(player);
        return;
    }
    // Erase doubles as the membership test, so a second despawn of the same rival stops here
    // instead of decommissioning it twice.
    if (!_spawned.Erase(&player)) return;
    ResetPlayer(player);
    player.Decommission();
}

void AIPlayersManager::DespawnAll() {
    for (HarvesterMachine* rival : _spawned)
        ResetPlayer(*rival);
    _spawned.Clear();
}

void AIPlayersManager::RestartPersistentBots() {
    for (HarvesterMachine* bot : m_PersistentBots) {
        if (bot == nullptr) continue;
        bot->Stop();
        bot->SetActive(true);
        bot->Reset();
        // The bot's own transform serves as its spawn point, set before Run is called.
        bot->SetSpawnPoint(&bot->MachineTransform());
        bot->Run();
    }
}

} // namespace Harvesters
