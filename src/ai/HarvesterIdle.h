#pragma once
// The wanderer: every so often asks for a course a random amount off the
// current one. Ranks below everything under a priority selector. Its timer
// loses one frame time per update, not the time between two ticks, so it
// changes course less often than its period suggests.
#include "ai/AITask.h"

namespace AI {

class HarvesterIdle : public AIAction {
public:
    HarvesterIdle() : AIAction(NodeType::HarvesterIdle) {}

    // ---- parameters (degrees and seconds)
    Engine::BT::SharedVariable<float> MinTurnAngle{-90.0f};
    Engine::BT::SharedVariable<float> MaxTurnAngle{90.0f};
    Engine::BT::SharedVariable<float> MinCourseChangePeriod{1.0f};
    Engine::BT::SharedVariable<float> MaxCourseChangePeriod{1.0f};

    float GetPriority() const override { return Engine::BT::LowestPriority; }
    Engine::BT::TaskStatus OnUpdate() override;

    // Seconds (in frame times) until the next course change.
    float m_Time = 0.0f;

protected:
    void DeclareTaskParameters(Engine::BT::ParameterList& params) override;
};

} // namespace AI
