#pragma once
// The collision look-ahead: scans the running harvesters and trucks near the
// rival and marks those in its forward sector that are too close or whose
// course crosses its own. Any danger drops the sheaf chase and succeeds, so
// the swerve that follows in the tree can act on the same scan.
#include "ai/AITask.h"
#include "ai/CollisionData.h"
#include "ai/SheafSelection.h"

#include <glm/vec3.hpp>

namespace AI {

class MayCollide : public AIConditional {
public:
    MayCollide() : AIConditional(NodeType::MayCollide) {}

    // ---- parameters (designer data may set or share them)
    Engine::BT::SharedVariable<float> Priority{0.0f};
    // Parts farther than this are ignored.
    Engine::BT::SharedVariable<float> HarmlessDistance{1.0f};
    // Parts within HarmlessDistance² × this (squared units) are dangerous whatever their course.
    Engine::BT::SharedVariable<float> UnconditionalDistance{1.0f};
    // Course differences up to this many degrees never count as crossing.
    Engine::BT::SharedVariable<float> HarmlessAngle{1.0f};
    // Radius of the near-part scan.
    Engine::BT::SharedVariable<float> ScanDistance{1.0f};
    // Width of the forward sector, degrees.
    Engine::BT::SharedVariable<float> ScanSector{210.0f};
    Engine::BT::SharedVariable<glm::vec3> DetectorSize{glm::vec3(1.0f)};
    // Scan centre relative to the harvester, in its own frame.
    Engine::BT::SharedVariable<glm::vec3> DetectorOffset{glm::vec3(0.0f)};
    Engine::BT::SharedVariable<int> CollisionMask{0};
    Engine::BT::SharedVariable<bool> EnableDebug{false};
    Engine::BT::SharedObject<CollisionData> Collisions;
    Engine::BT::SharedObject<SheafSelection> SelectedSheaf;

    void OnAwake() override;
    void OnStart() override;
    Engine::BT::TaskStatus OnUpdate() override;

protected:
    void DeclareTaskParameters(Engine::BT::ParameterList& params) override;

private:
    std::unique_ptr<CollisionData> _ownCollisions;
    std::unique_ptr<SheafSelection> _ownSelection;
    glm::vec3 _up{0.0f, 1.0f, 0.0f};
    float _halfSector = 105.0f;
    bool _fromLeft = false;
    float _courseAngle = 0.0f;
};

} // namespace AI
