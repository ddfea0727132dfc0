/*
 * Reads the shared scene object afresh on each call, so a task may ask before that object is set
 * and gets null or 0.
 */
#include "ai/AITask.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"

namespace AI {

Harvesters::HarvesterMachine* AITaskContext::Harvester() {
    Engine::SceneObject* go = SharedGO.Value();
    // A failed lookup is cached too: a harvester added later to the same object stays unseen.
    if (go != _cachedGO) {
        _cachedGO = go;
        _harvester = go ? go->GetComponent<Harvesters::HarvesterMachine>() : nullptr;
    }
    return _harvester;
}

float AITaskContext::FrameTime() const {
    const Engine::SceneObject* go = SharedGO.Value();
    return go ? go->GetScene().Loop().Time().DeltaTime : 0.0f;
}

double AITaskContext::GameTime() const {
    const Engine::SceneObject* go = SharedGO.Value();
    return go ? go->GetScene().Loop().Time().GameTime : 0.0;
}

} // namespace AI
