#include "ai/HarvestHitBounds.h"

#include "engine/app/Log.h"
#include "harvesters/HarvesterMachine.h"

namespace AI {

Engine::BT::TaskStatus HarvestHitBounds::OnUpdate() {
    const Harvesters::HarvesterMachine* machine = Harvester();
    if (machine == nullptr) {
        // The tree wakes before its rival is handed to it, so the check waits for the first tick.
        if (!_reported) Engine::Log::Error("Unable to get harvest machine from current behaviour!");
        _reported = true;
        return Engine::BT::TaskStatus::Failure;
    }
    return machine->IfHitBounds() ? Engine::BT::TaskStatus::Success : Engine::BT::TaskStatus::Failure;
}

} // namespace AI
