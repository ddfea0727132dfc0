/*
 * Asks the harvester afresh on each call; without one the participant is not the user's.
 */
#include "harvesters/PlayerData.h"

#include "harvesters/HarvesterMachine.h"

namespace Harvesters {

bool PlayerData::IsPlayer() const {
    return Machine != nullptr && Machine->IsPlayer();
}

double PlayerData::Score() const {
    return Machine != nullptr ? Machine->HarvestedAmount() : 0.0;
}

} // namespace Harvesters
