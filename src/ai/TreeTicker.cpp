/*
 * Owns one rival's tree and ticks it at randomly varied intervals while the component is enabled.
 * The tree comes from SetBehavior or, failing that, from the manager in Start; until then updates
 * do nothing.
 */
#include "ai/TreeTicker.h"

#include "ai/AITask.h"
#include "ai/TreeLibrary.h"
#include "core/UpdateSystemExt.h"
#include "engine/app/Random.h"
#include "engine/bt/BehaviourTree.h"
#include "engine/scene/SceneObject.h"

namespace AI {

TreeTicker::TreeTicker() = default;
TreeTicker::~TreeTicker() = default;

void TreeTicker::SetBehavior(std::unique_ptr<Engine::BT::BehaviourTree> tree) {
    _behavior = std::move(tree);
    // Hands the tree its own scene object, so a replacement tree must also come through here.
    if (_behavior) _behavior->Variables().SetObject<Engine::SceneObject>(HarvesterGOVariable, &Object());
}

void TreeTicker::Start() {
    if (!_behavior && _behaviorManager) SetBehavior(_behaviorManager->CreateTree());
}

void TreeTicker::OnEnable() {
    Core::UpdateSystemExt::StartUpdate(this);
}
void TreeTicker::OnDisable() {
    Core::UpdateSystemExt::StopUpdate(this);
}

void TreeTicker::OnSystemUpdate(float deltaTime) {
    if (!_behavior) return;
    _tickTimer -= deltaTime;
    if (_tickTimer > 0.0f) return;
    _behavior->Tick();
    // With _tickEach 0.2 and _extraRndValue 0.05 the next wait lies between 0.15 and 0.25.
    _tickTimer = _tickEach + Engine::Random::Range(-_extraRndValue, _extraRndValue);
}

} // namespace AI
