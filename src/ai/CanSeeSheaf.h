#pragma once
// The sheaf finder: picks the nearest dropped sheaf in the rival's narrow
// forward cone within HighPriorityRange, else the nearest in the wide cone
// within LowPriorityRange, and shares it as SelectedSheaf. Once a sheaf is
// selected it keeps succeeding until something clears the selection.
#include "ai/AITask.h"
#include "ai/SheafSelection.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Engine {
class Transform;
}

namespace AI {

class CanSeeSheaf : public AIConditional {
public:
    CanSeeSheaf() : AIConditional(NodeType::CanSeeSheaf) { _nearby.reserve(64); }

    // ---- parameters
    // Rank under a priority selector.
    Engine::BT::SharedVariable<float> TaskPriority{0.0f};
    // Width of the narrow forward cone, degrees.
    Engine::BT::SharedVariable<float> HighPriorityFOV{45.0f};
    // Width of the wide cone, degrees (360: every direction).
    Engine::BT::SharedVariable<float> LowProprityFOV{360.0f};
    Engine::BT::SharedVariable<float> HighPriorityRange{1.0f};
    Engine::BT::SharedVariable<float> LowPriorityRange{1.0f};
    Engine::BT::SharedObject<SheafSelection> SelectedSheaf;

    float GetPriority() const override { return TaskPriority.Value(); }
    void OnAwake() override;
    Engine::BT::TaskStatus OnUpdate() override;

    // The sector from border left to border right (clockwise) holds offset d
    // within range; up is the axis the angles turn about.
    static bool InSector(const glm::vec3& left, const glm::vec3& right, float range, const glm::vec3& d,
                         const glm::vec3& up);
    // The sheaf a harvester at position facing forward would choose among
    // candidates, or null: the nearest of the narrow cone, else of the wide one.
    Engine::Transform* ChooseTarget(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up,
                                    const std::vector<Engine::Transform*>& candidates) const;

protected:
    void DeclareTaskParameters(Engine::BT::ParameterList& params) override;

private:
    std::unique_ptr<SheafSelection> _ownSelection;
    std::vector<Engine::Transform*> _nearby;
};

} // namespace AI
