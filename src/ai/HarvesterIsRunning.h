#pragma once
// Holds while the rival drives: Failure when it is stopped or dead.
#include "ai/AITask.h"

namespace AI {

class HarvesterIsRunning : public AIConditional {
public:
    HarvesterIsRunning() : AIConditional(NodeType::None) {}
    Engine::BT::TaskStatus OnUpdate() override;
};

} // namespace AI
