#pragma once
// Counts down every DurationData that has not run out yet, by the frame's time
// scaled with the update dispatch's multiplier (a paused game counts nothing),
// and tags each countdown that reaches zero with Expired_Tag through the
// end-of-simulation buffer, so owners see the tag in the after-simulation group
// of the same frame. A tagged countdown is not ticked again. Runs only while a
// match is played (the game flow switches it with the match).
#include "core/IInGameSystem.h"
#include "engine/ecs/BeginSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"

namespace ECS {
class EndSimulationEntityCommandBufferSystem;
}
namespace Core {
class UpdateSystem;
}

namespace Boosters {

class TickDurationSystem : public ECS::SystemBase, public Core::IInGameSystem {
    ECS_SYSTEM(TickDurationSystem, ECS::SystemBase, "Boosters.TickDurationSystem");
    // Directly in the simulation group: after the engine's begin-of-simulation playback.
    ECS_PLACEMENT(ECS::InRootGroup().After<ECS::BeginSimulationEntityCommandBufferSystem>());

    // Entities per part of the parallel count-down worth waking a worker for.
    static constexpr int Grain = 4096;

    // The new value of a countdown after dt seconds, and whether it ran out (<= 0).
    static bool Tick(float& value, float dt) {
        value -= dt;
        return value <= 0.0f;
    }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EndSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    Core::UpdateSystem* _updateSystem = nullptr;
    ECS::EntityQuery _running; // DurationData, no Expired_Tag
};

} // namespace Boosters
