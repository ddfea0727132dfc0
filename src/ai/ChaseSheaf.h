#pragma once
// Steers the rival towards the selected sheaf while it lies on the field. A
// sheaf that left play through the sheaf manager marks the chase as fruitful;
// from then on a selection whose sheaf is no longer in play is dropped.
#include "ai/AITask.h"
#include "ai/SheafSelection.h"
#include "engine/rx/Subscription.h"

namespace AI {

class ChaseSheaf : public AIAction {
public:
    ChaseSheaf() : AIAction(NodeType::CanSeeSheaf) {}
    ~ChaseSheaf() override { _decommissioned.Dispose(); }

    // ---- parameters
    // Smoothing time of the course towards the sheaf, seconds (0: none).
    Engine::BT::SharedVariable<float> SteerDampTime{0.0f};
    Engine::BT::SharedObject<SheafSelection> SelectedSheaf;
    // The course towards the sheaf (shared with the tree).
    Engine::BT::SharedVariable<float> TargetCourse{0.0f};

    void OnAwake() override;
    Engine::BT::TaskStatus OnUpdate() override;

    // Critically damped smoothing of an angle towards target along the
    // shortest arc; velocity is carried between calls; never overshoots.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime);
    bool TargetGathered() const { return _targetGathered; }

protected:
    void DeclareTaskParameters(Engine::BT::ParameterList& params) override;

private:
    std::unique_ptr<SheafSelection> _ownSelection;
    Rx::Subscription _decommissioned;
    float _dampSpeed = 0.0f;
    bool _targetGathered = false;
};

} // namespace AI
