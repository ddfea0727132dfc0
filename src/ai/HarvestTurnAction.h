#pragma once
// The swerve: away from the dangers MayCollide found, along the clearest of
// ten directions around the escape direction. Free directions beat ones that
// end at a wall, and those beat ones that end at another harvester or truck;
// among the chosen kind the one closest to straight away wins. A swerve is
// followed by a pause (DelayBetweenTurning) during which the task just succeeds.
#include "ai/AITask.h"
#include "ai/CollisionData.h"

#include <glm/vec3.hpp>

#include <array>
#include <limits>

namespace AI {

class HarvestTurnAction : public AIAction {
public:
    static constexpr int RayCount = 10;
    static constexpr float RayStepDegrees = 36.0f;

    HarvestTurnAction() : AIAction(NodeType::MayCollide) {}

    // ---- parameters
    // Length of each probe ray.
    Engine::BT::SharedVariable<float> ReflectDistanceCheck{30.0f};
    // Physics layers the probe rays see (a layer mask).
    Engine::BT::SharedVariable<int> ReflectMask{0};
    // Seconds after a swerve before the next.
    Engine::BT::SharedVariable<float> DelayBetweenTurning{0.5f};
    Engine::BT::SharedObject<CollisionData> Collisions;

    void OnAwake() override;
    Engine::BT::TaskStatus OnUpdate() override;

    // One probe: its direction and how well it points away from the danger.
    // 16 bytes
    struct Probe {
        glm::vec3 Direction{0.0f};
        float Dot = 0.0f;
    };
    // A list of probes of one kind, kept across ticks.
    struct ProbeList {
        std::array<Probe, RayCount> Items{};
        int Count = 0;
        void Clear() { Count = 0; }
        void Add(const Probe& p) { Items[static_cast<std::size_t>(Count++)] = p; }
        // Largest dot product first; equal ones keep ray order.
        void SortByDot();
    };

protected:
    void DeclareTaskParameters(Engine::BT::ParameterList& params) override;

private:
    std::unique_ptr<CollisionData> _ownCollisions;
    double _lastTurnTime = -std::numeric_limits<double>::infinity();
    ProbeList _free, _walls, _parts;
};

} // namespace AI
