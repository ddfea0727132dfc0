#pragma once
// Ticks a rival's behaviour tree about ten times a second, each rival out of
// step with the others by a small random amount per tick. Runs in the update
// dispatch while enabled, so a disabled or paused rival does not think.
#include "core/IUpdatable.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Engine::BT {
class BehaviourTree;
}

namespace AI {

class TreeLibrary;

class TreeTicker : public Engine::Behaviour, public Core::IUpdatable {
public:
    TreeTicker();
    ~TreeTicker() override;

    // ---- designer fields
    // Seconds between two ticks, before the random spread.
    float _tickEach = 0.1f;
    // Each interval is _tickEach plus a uniform draw in [-this, this].
    float _extraRndValue = 0.02f;
    // Where the tree comes from when none was given (the rivals' tree manager).
    const TreeLibrary* _behaviorManager = nullptr;

    // Gives the ticker its tree; the tree's HarvesterGO becomes this object.
    void SetBehavior(std::unique_ptr<Engine::BT::BehaviourTree> tree);
    Engine::BT::BehaviourTree* Behavior() const { return _behavior.get(); }
    // Seconds until the next tick.
    float TickTimer() const { return _tickTimer; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Engine::BT::BehaviourTree> _behavior;
    float _tickTimer = 0.0f;
};

} // namespace AI
