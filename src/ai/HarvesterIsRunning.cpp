/*
 * Reads the running flag and the death state separately, and counts a missing harvester as not
 * running.
 */
#include "ai/HarvesterIsRunning.h"

#include "harvesters/HarvesterMachine.h"

namespace AI {

Engine::BT::TaskStatus HarvesterIsRunning::OnUpdate() {
    Harvesters::HarvesterMachine* h = Harvester();
    if (h == nullptr || !h->IsRunningFlag() || h->IsDead()) return Engine::BT::TaskStatus::Failure;
    return Engine::BT::TaskStatus::Success;
}

} // namespace AI
