#pragma once
// Starting it drops the sheaf selection; it never picks one itself and always
// fails, so a tree that runs it falls through to its next branch.
#include "ai/AITask.h"
#include "ai/SheafSelection.h"

namespace AI {

class SelectDroppedSheaf : public AIAction {
public:
    SelectDroppedSheaf() : AIAction(NodeType::CanSeeSheaf, "m_SharedGO") {}

    // Rank under a priority selector.
    Engine::BT::SharedVariable<float> Priority{1.0f};
    Engine::BT::SharedObject<SheafSelection> _selectedSheaf;

    float GetPriority() const override { return Priority.Value(); }
    void OnAwake() override { SharedRecord(_selectedSheaf, _ownSelection); }
    void OnStart() override { SharedRecord(_selectedSheaf, _ownSelection).Clear(); }
    Engine::BT::TaskStatus OnUpdate() override { return Engine::BT::TaskStatus::Failure; }

protected:
    void DeclareTaskParameters(Engine::BT::ParameterList& params) override {
        params.Add("Priority", Priority);
        params.AddShared("_selectedSheaf", _selectedSheaf, "SelectedSheaf");
    }

private:
    std::unique_ptr<SheafSelection> _ownSelection;
};

} // namespace AI
