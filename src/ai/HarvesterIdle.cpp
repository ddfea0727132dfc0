/*
 * Counts a timer down and, when it runs out, turns the harvester by a random angle and draws the
 * next period.
 */
#include "ai/HarvesterIdle.h"

#include "engine/app/Random.h"
#include "harvesters/HarvesterMachine.h"

namespace AI {

using Engine::BT::TaskStatus;

void HarvesterIdle::DeclareTaskParameters(Engine::BT::ParameterList& params) {
    params.Add("MinTurnAngle", MinTurnAngle);
    params.Add("MaxTurnAngle", MaxTurnAngle);
    params.Add("MinCourseChangePeriod", MinCourseChangePeriod);
    params.Add("MaxCourseChangePeriod", MaxCourseChangePeriod);
}

TaskStatus HarvesterIdle::OnUpdate() {
    m_Time -= FrameTime();
    // The timer starts at zero, so the first update with the default value already turns.
    if (m_Time <= 0.0f) {
        Harvesters::HarvesterMachine* h = Harvester();
        const float turn = Engine::Random::Range(MinTurnAngle.Value(), MaxTurnAngle.Value());
        if (h) h->TurnTo(h->CurrentDirection() + turn);
        // Replaces the timer instead of adding to it, so any overshoot is dropped.
        m_Time = Engine::Random::Range(MinCourseChangePeriod.Value(), MaxCourseChangePeriod.Value());
    }
    return TaskStatus::Running;
}

} // namespace AI
