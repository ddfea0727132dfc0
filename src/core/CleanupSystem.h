#pragma once
// Wipes the last field one frame after the game returns to the main menu:
// destroys every plant entity (through the begin-frame buffer, so systems that
// still read plants in this frame see them), forces the automatic pool's
// objects back, destroys idle pooled objects and asks the engine to unload
// unused assets. Off until Hub.Cleanup arms it; it switches itself off again
// after the cleanup. The expensive part never runs during play.
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"
#include "engine/rx/Subscription.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/AfterSimulationGroup.h"

#include <cstdint>

namespace Engine {
class ObjectPooler;
}
namespace EntitiesExt {
class BeginFrameEntityCommandBufferSystem;
}

namespace Core {

class CleanupSystem : public ECS::SystemBase {
    ECS_SYSTEM(CleanupSystem, ECS::SystemBase, "Core.CleanupSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>()
                      .Last()
                      .Before<EntitiesExt::AfterSimulationEntityCommandBufferSystem>());

    // Frames between the signal and the cleanup.
    static constexpr int FrameDelay = 1;
    // The plants' harvestable component, named by its stable type name: the
    // field folder owns the type, and until it is registered no entity has it.
    static constexpr const char* HarvestableTypeName = "Field.HarvestableData";

    CleanupSystem() { AlwaysUpdate = true; }

    // Arms the cleanup: it runs FrameDelay frames later.
    void DelayedCleanup();
    // The pool whose automatic elements go back (the scene's pooler).
    void SetPooler(Engine::ObjectPooler* pooler) { _pooler = pooler; }
    int FramesLeft() const { return _frameLeft; }
    // Cleanups run so far.
    int CleanupCount() const { return _cleanups; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void RunCleanup();
    bool ResolveHarvestableQuery();

    Rx::Subscription _sub;
    int _frameLeft = 0;
    ECS::EntityQuery _harvestableQuery;
    EntitiesExt::BeginFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    Engine::ObjectPooler* _pooler = nullptr;
    std::vector<ECS::Entity> _entities;
    int _cleanups = 0;
};

} // namespace Core
