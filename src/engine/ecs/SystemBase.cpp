/*
 * Gates and runs a system's update, calling the start and stop hooks only when its running state
 * changes. Queries from GetEntityQuery decide whether it runs. Job handles pass from system to
 * system through the world's _frameDependency.
 */
#include "engine/ecs/SystemBase.h"

#include "engine/ecs/SystemTypeRegistry.h"
#include "engine/ecs/World.h"

namespace ECS {

EntityManager& SystemBase::GetEntityManager() const {
    return _world->GetEntityManager();
}

std::string_view SystemBase::Name() const {
    return _typeInfo->Name;
}

float SystemBase::DeltaTime() const {
    return _world->Time().DeltaTime;
}

EntityQuery SystemBase::GetEntityQuery(const EntityQueryDesc& desc) {
    EntityQuery q = _world->GetEntityManager().CreateEntityQuery(desc);
    // Equal descriptions are stored once, so the gate doesn't test the same query twice.
    for (const EntityQuery& existing : _queries)
        if (existing.Desc() == q.Desc()) return q;
    _queries.push_back(q);
    return q;
}

bool SystemBase::ShouldRunSystem() const {
    if (AlwaysUpdate || _queries.empty()) return true;
    for (const EntityQuery& q : _queries)
        if (!q.IsEmpty()) return true;
    return false;
}

void SystemBase::Update() {
    if (!Enabled || !ShouldRunSystem()) {
        if (_running) {
            _running = false;
            OnStopRunning();
        }
        return;
    }
    if (!_running) {
        _running = true;
        OnStartRunning();
    }
    // Groups skip the chain: writing back their own Dependency would overwrite what systems
    // updated inside them left.
    if (_isGroup) {
        OnUpdate();
        return;
    }
    // Chain: this system's jobs come after every job scheduled earlier in the frame.
    Dependency = _world->_frameDependency;
    // The destructor publishes Dependency even when OnUpdate throws.
    struct Chain {
        SystemBase& S;
        ~Chain() { S._world->_frameDependency = S.Dependency; }
    } chain{*this};
    OnUpdate();
}

} // namespace ECS
