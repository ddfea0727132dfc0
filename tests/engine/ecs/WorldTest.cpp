/*
 * Runs whole World frames with a system that moves entities in a job and replaces short-lived ones
 * through a command buffer, and checks that frames stop allocating once warmed up. The system only
 * records its spawns and removals; the end-of-simulation system, updated in the same root group,
 * applies them. A second test checks the static default-world pointer.
 */
#include "engine/ecs/World.h"
#include "TestComponents.h"
#include "engine/ecs/EndSimulationEntityCommandBufferSystem.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace ECS;
using namespace EcsTest;

namespace {

// Moves positions in a parallel job and spawns and retires short-lived entities
// through the end-of-simulation buffer: the shape of a typical game frame.
class MoveAndSpawnSystem : public SystemBase {
    ECS_SYSTEM(MoveAndSpawnSystem, SystemBase, "T.MoveAndSpawnSystem");

protected:
    void OnCreate() override {
        _movers = GetEntityQuery(EntityQueryBuilder().WithAll<Position, const Velocity>());
        _spawned = GetEntityQuery(EntityQueryBuilder().WithAll<Health>());
        _end = GetWorld().GetOrCreateSystem<EndSimulationEntityCommandBufferSystem>();
        _spawnArchetype = GetEntityManager().CreateArchetype<Health, Hit>();
    }
    void OnUpdate() override {
        const float dt = DeltaTime();
        Dependency =
            _movers.ScheduleParallel([dt](Position& p, const Velocity& v) { p.X += v.X * dt; }, Dependency);
        EntityCommandBuffer& ecb = _end->CreateCommandBuffer();
        // The query holds the entities spawned last frame; this frame's are only recorded and
        // can't be caught by it. So each later frame swaps 20 for 20.
        _spawned.ForEach([&](Entity e, const Health&) { ecb.DestroyEntity(e); });
        for (int i = 0; i < 20; ++i) {
            const Entity e = ecb.CreateEntity(_spawnArchetype);
            ecb.SetComponent(e, Health{i});
            // e is not yet a real entity, but later commands in the same buffer may use it, even
            // inside a component's data.
            ecb.AppendToBuffer(e, Hit{e, i});
        }
    }

private:
    EntityQuery _movers, _spawned;
    EndSimulationEntityCommandBufferSystem* _end = nullptr;
    EntityArchetype _spawnArchetype;
};

TEST(WorldTest, WarmFramesAllocateNothing) {
    Jobs::SetWorkerCount(1); // job bodies run on this thread, so they are counted too
    World world("frame");
    auto* root = world.GetOrCreateSystem<SimulationSystemGroup>();
    root->AddSystemToUpdateList(world.GetOrCreateSystem<MoveAndSpawnSystem>());
    root->AddSystemToUpdateList(world.GetOrCreateSystem<EndSimulationEntityCommandBufferSystem>());
    std::vector<Entity> movers(3000);
    world.GetEntityManager().CreateEntities(world.GetEntityManager().CreateArchetype<Position, Velocity>(),
                                            movers);
    for (Entity e : movers)
        world.GetEntityManager().SetComponentData(e, Velocity{60, 0});
    for (int i = 0; i < 3; ++i)
        world.Update();
    std::size_t allocations;
    {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < 5; ++i)
            world.Update();
        // Read while the scope is open, so the calls and checks after it do not add to the count.
        allocations = scope.Count();
    }
    Jobs::SetWorkerCount(0);
    EXPECT_EQ(allocations, 0u);
    // 3 + 5 frames at speed 60 give 8 only if the default time step is 1/60.
    EXPECT_NEAR(world.GetEntityManager().GetComponentData<Position>(movers[7]).X, 8.0f, 1e-4f);
    EXPECT_EQ(
        world.GetEntityManager().CreateEntityQuery({ComponentType::Of<Health>()}).CalculateEntityCount(), 20);
}

TEST(WorldTest, DefaultWorldPointerIsClearedWithItsWorld) {
    {
        World world("Custom Default World");
        World::DefaultGameObjectInjectionWorld = &world;
        EXPECT_EQ(World::DefaultGameObjectInjectionWorld->Name(), "Custom Default World");
    }
    // The block above has destroyed the world, and that has to reset the pointer.
    EXPECT_EQ(World::DefaultGameObjectInjectionWorld, nullptr);
}

} // namespace
