#include "boosters/DecommissionByDurationAOSystem.h"

#include "boosters/IDurationBoundSound.h"
#include "boosters/components/Expired_Tag.h"

namespace Boosters {

void DecommissionByDurationAOSystem::OnCreate() {
    _expiredSounds =
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<Components::Expired_Tag, IDurationBoundSound>());
}

void DecommissionByDurationAOSystem::OnUpdate() {
    Dependency.Complete();
    // Collected first: a sound's decommission may change the world while a query iterates.
    _sounds.clear();
    _expiredSounds.ForEach([this](IDurationBoundSound* sound) {
        if (sound != nullptr) _sounds.push_back(sound);
    });
    for (IDurationBoundSound* sound : _sounds)
        sound->DetachAndDecommissionDelayed();
    _sounds.clear();
}

} // namespace Boosters
