#pragma once
// Holds while the rival's last move had to be pushed back inside the arena.
#include "ai/AITask.h"

namespace AI {

class HarvestHitBounds : public AIConditional {
public:
    HarvestHitBounds() : AIConditional(NodeType::None) {}
    Engine::BT::TaskStatus OnUpdate() override;

private:
    // The missing harvester is reported once, not every tick.
    bool _reported = false;
};

} // namespace AI
