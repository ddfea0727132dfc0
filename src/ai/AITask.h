#pragma once
// What every rival task shares: the logic-group flags, the rival's own scene
// object (a shared variable the ticker sets) and the harvester on it, and the
// clocks. The harvester is looked up again only when the shared object changes,
// because trees are built and woken before the ticker hands them their rival.
#include "ai/EActiveAILogic.h"
#include "engine/bt/ParameterList.h"
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"

#include <memory>
#include <string>

namespace Engine {
class SceneObject;
}
namespace Harvesters {
class HarvesterMachine;
}

namespace AI {

// The blackboard name of the rival's own scene object.
inline constexpr const char* HarvesterGOVariable = "HarvesterGO";

// Lookups shared by both task bases (kept out of the template so they are compiled once).
class AITaskContext {
public:
    // The harvester on the shared object, or null.
    Harvesters::HarvesterMachine* Harvester();
    // The shared object (the rival's own scene object), or null.
    Engine::SceneObject* HarvesterObject() const { return SharedGO.Value(); }
    // Seconds of the current frame and the game time, from the rival's scene; 0 without one.
    float FrameTime() const;
    double GameTime() const;

    Engine::BT::SharedObject<Engine::SceneObject> SharedGO;

private:
    Engine::SceneObject* _cachedGO = nullptr;
    Harvesters::HarvesterMachine* _harvester = nullptr;
};

template <class Base> class AITask : public Base {
public:
    // Logic-group flags shared by the tree (EActiveAILogic).
    Engine::BT::SharedVariable<int> ActiveLogic{static_cast<int>(EActiveAILogic::AllDisabled)};

    // The logic group the task belongs to.
    NodeType GetNodeType() const { return _nodeType; }

    void DeclareParameters(Engine::BT::ParameterList& params) final {
        params.AddShared("ActiveLogic", ActiveLogic);
        params.AddShared(_goParameter, _context.SharedGO, HarvesterGOVariable);
        DeclareTaskParameters(params);
    }

protected:
    // goParameter: the name designer data knows the rival's object by.
    explicit AITask(NodeType type, std::string goParameter = HarvesterGOVariable)
        : _nodeType(type), _goParameter(std::move(goParameter)) {}

    virtual void DeclareTaskParameters(Engine::BT::ParameterList&) {}

    Harvesters::HarvesterMachine* Harvester() { return _context.Harvester(); }
    Engine::SceneObject* HarvesterObject() const { return _context.HarvesterObject(); }
    float FrameTime() const { return _context.FrameTime(); }
    double GameTime() const { return _context.GameTime(); }

    // The record behind an object parameter: the shared one (created in the
    // blackboard on first use) or, for an unshared parameter, the task's own.
    template <class T> T& SharedRecord(Engine::BT::SharedObject<T>& field, std::unique_ptr<T>& own) {
        if (T* existing = field.Value()) return *existing;
        if (field.IsShared()) {
            T& made = this->Variables().template Owned<T>(field.Ref().Name());
            return made;
        }
        if (!own) own = std::make_unique<T>();
        field.SetValue(own.get());
        return *own;
    }

private:
    NodeType _nodeType;
    std::string _goParameter;
    AITaskContext _context;
};

// An action task of a rival's tree.
class AIAction : public AITask<Engine::BT::Action> {
public:
    using AITask::AITask;
    bool NodeEnabled() const { return true; }
};

// A conditional task of a rival's tree.
class AIConditional : public AITask<Engine::BT::Conditional> {
public:
    using AITask::AITask;
};

} // namespace AI
