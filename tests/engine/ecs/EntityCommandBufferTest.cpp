/*
 * Checks that commands recorded in an EntityCommandBuffer take effect on an EntityManager at
 * Playback, and only in recording order or, for parallel writers, in sort key order. Entities
 * created while recording are placeholders that later commands of the same buffer may use;
 * Playback turns them into real ones and leaves the buffer empty for the next round. Commands for
 * entities that are dead by then are skipped. The last tests compare runs with different worker
 * counts and count the allocations of a warmed-up buffer.
 */
#include "engine/ecs/EntityCommandBuffer.h"
#include "TestComponents.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ECS;
using namespace EcsTest;

namespace {

// The placeholders are of no use outside the buffer, so after playback the real entities are found
// by queries on their components.
TEST(EntityCommandBufferTest, PlaceholdersResolveWithinTheBuffer) {
    EntityManager em;
    EntityCommandBuffer ecb;
    const Entity a = ecb.CreateEntity(em.CreateArchetype<Position>());
    const Entity b = ecb.CreateEntity();
    EXPECT_TRUE(a.IsPlaceholder());
    ecb.SetComponent(a, Position{1, 2});
    ecb.AddComponent(b, Health{7});
    ecb.AddComponent<Frozen_Tag>(b);
    RecordedBuffer<Hit> hits = ecb.SetBuffer<Hit>(b);
    // The element itself contains a placeholder, recorded before anything has been played back.
    hits.Add(Hit{a, 1});
    hits.Add(Hit{a, 2});
    ecb.SetSharedComponent(a, MeshRef{3, 4});
    ecb.Playback(em);
    EXPECT_TRUE(ecb.IsEmpty());
    EXPECT_EQ(em.EntityCount(), 2);
    EntityQuery withPos = em.CreateEntityQuery({ComponentType::Of<Position>()});
    std::vector<Entity> made;
    withPos.ToEntityArray(made);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(em.GetComponentData<Position>(made[0]).Y, 2.0f);
    EXPECT_EQ(em.GetSharedComponent<MeshRef>(made[0]).Material, 4);
    EntityQuery withHealth = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Health, Frozen_Tag>());
    withHealth.ToEntityArray(made);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(em.GetComponentData<Health>(made[0]).Value, 7);
    EXPECT_EQ(em.GetBuffer<Hit>(made[0]).Length(), 2);
}

// Set, remove and add on the same component end with Health 2 only if the commands run in the
// order they were recorded.
TEST(EntityCommandBufferTest, PlaybackKeepsRecordingOrderAndSkipsDeadEntities) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Health>()});
    const Entity gone = em.CreateEntity({ComponentType::Of<Health>()});
    EntityCommandBuffer ecb;
    ecb.SetComponent(e, Health{1});
    ecb.RemoveComponent<Health>(e);
    ecb.AddComponent(e, Health{2});
    ecb.SetComponent(e, Velocity{5, 0}); // missing component: added
    ecb.DestroyEntity(gone);
    ecb.DestroyEntity(gone);           // second destroy of the same entity: no-op
    ecb.SetComponent(gone, Health{3}); // dead by then: skipped
    ecb.AddComponent<Frozen_Tag>(gone);
    ecb.AppendToBuffer(gone, Hit{});
    const Entity later = em.CreateEntity({ComponentType::Of<Frozen_Tag>()});
    ecb.DestroyEntity(em.CreateEntityQuery({ComponentType::Of<Frozen_Tag>()})); // matches `later` only, now
    ecb.Playback(em);
    EXPECT_FALSE(em.Exists(later));
    EXPECT_EQ(em.GetComponentData<Health>(e).Value, 2);
    EXPECT_EQ(em.GetComponentData<Velocity>(e).X, 5.0f);
    EXPECT_FALSE(em.Exists(gone));
    // Of the three entities made here only `e` is left.
    EXPECT_EQ(em.EntityCount(), 1);
}

// RenderSlot is a cleanup component: destroying its owner leaves the entity in existence until
// that component is removed too.
TEST(EntityCommandBufferTest, DestroyedCleanupEntitiesOnlyTakeCleanupCommands) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Position>(), ComponentType::Of<RenderSlot>()});
    EntityCommandBuffer ecb;
    ecb.DestroyEntity(e);
    ecb.AddComponent(e, Health{}); // skipped: the entity lingers for cleanup only
    ecb.SetComponent(e, RenderSlot{9});
    ecb.Playback(em);
    EXPECT_FALSE(em.HasComponent<Health>(e));
    EXPECT_EQ(em.GetComponentData<RenderSlot>(e).Slot, 9);
    // Removing the last cleanup component finishes the destruction. The same buffer is used again,
    // which works because Playback emptied it.
    ecb.RemoveComponent<RenderSlot>(e);
    ecb.Playback(em);
    EXPECT_FALSE(em.Exists(e));
}

// Sources of RecordInParallel: enough for several chunks, so the job is split.
int ParallelSources() {
    // A temporary manager, needed only to ask how many Health entities fit in a chunk. Four full
    // chunks plus 123 entities always spread over more than one.
    EntityManager em;
    return 4 * em.CreateArchetype<Health>().ChunkCapacity() + 123;
}

// Runs a parallel job that records one create and one set per source entity.
std::vector<int> RecordInParallel(int workers) {
    Jobs::SetWorkerCount(workers);
    EntityManager em;
    std::vector<Entity> sources(static_cast<std::size_t>(ParallelSources()));
    em.CreateEntities(em.CreateArchetype<Health>(), sources);
    // Each source carries its own index as Health, which lets the result show which source an
    // entity was made from.
    for (int i = 0; i < ParallelSources(); ++i)
        em.SetComponentData(sources[static_cast<std::size_t>(i)], Health{i});
    EntityCommandBuffer ecb;
    EntityCommandBuffer::ParallelWriter writer = ecb.AsParallelWriter();
    // The archetype is created before the job and captured by value, so the job itself records
    // through the writer and never touches the manager.
    const EntityArchetype made = em.CreateArchetype<Position>();
    EntityQuery q = em.CreateEntityQuery({ComponentType::Of<Health>()});
    // The index passed to the writer is the sort key that orders playback, whatever thread
    // recorded the command. Complete() has to come before Playback, or the job could still be
    // recording.
    q.ScheduleParallel([writer, made](int index, const Health& h) {
         const Entity e = writer.CreateEntity(index, made);
         writer.SetComponent(index, e, Position{static_cast<float>(h.Value), 0});
     }).Complete();
    ecb.Playback(em);
    // The worker count is global, so it is put back for the tests that follow.
    Jobs::SetWorkerCount(0);
    std::vector<int> byEntityIndex;
    EntityQuery out = em.CreateEntityQuery({ComponentType::Of<Position>()});
    std::vector<Entity> es;
    out.ToEntityArray(es);
    // Sorting by entity removes any influence of the query's own order, so the list shows the
    // order in which playback created the entities.
    std::sort(es.begin(), es.end());
    for (Entity e : es)
        byEntityIndex.push_back(static_cast<int>(em.GetComponentData<Position>(e).X));
    return byEntityIndex;
}

TEST(EntityCommandBufferTest, ParallelWriterPlaybackDoesNotDependOnThreads) {
    const std::vector<int> one = RecordInParallel(1);
    const std::vector<int> many = RecordInParallel(8);
    ASSERT_EQ(one.size(), static_cast<std::size_t>(ParallelSources()));
    EXPECT_EQ(one, many);
    // Equal results alone could share the same wrong order; this requires entity i to come from
    // source i.
    for (std::size_t i = 0; i < one.size(); ++i)
        ASSERT_EQ(one[i], static_cast<int>(i)); // sort key order
}

TEST(EntityCommandBufferTest, WarmRecordAndPlaybackAllocateNothing) {
    EntityManager em;
    std::vector<Entity> es(2000);
    em.CreateEntities(em.CreateArchetype<Position, Hit>(), es);
    const EntityArchetype temp = em.CreateArchetype<Health, Frozen_Tag>();
    EntityCommandBuffer ecb;
    // A round overwrites 2000 positions, then for 50 entities creates a temporary, refills a hit
    // buffer and adds and removes Velocity, which leaves the entity with the components it began
    // with.
    auto frame = [&](int n) {
        for (Entity e : es)
            ecb.SetComponent(e, Position{float(n), 0});
        for (int i = 0; i < 50; ++i) {
            const Entity t = ecb.CreateEntity(temp);
            ecb.SetComponent(t, Health{i});
            RecordedBuffer<Hit> hits = ecb.SetBuffer<Hit>(es[static_cast<std::size_t>(i)]);
            for (int k = 0; k < 6; ++k)
                hits.Add(Hit{t, k});
            ecb.AddComponent<Velocity>(es[static_cast<std::size_t>(i)]);
            ecb.RemoveComponent<Velocity>(es[static_cast<std::size_t>(i)]);
        }
        ecb.Playback(em);
        // Removes the temporaries, so that each round starts with the same entities as the one
        // before.
        em.DestroyEntity(em.CreateEntityQuery({ComponentType::Of<Health>()}));
    };
    // Two rounds let the storage grow to its working size before the counting starts.
    frame(0);
    frame(1);
    TestSupport::AllocationScope scope;
    // The measured rounds record the same work, but destroy each temporary through the buffer, by
    // the placeholder it was created with.
    for (int n = 2; n < 5; ++n) {
        for (Entity e : es)
            ecb.SetComponent(e, Position{float(n), 0});
        for (int i = 0; i < 50; ++i) {
            const Entity t = ecb.CreateEntity(temp);
            ecb.SetComponent(t, Health{i});
            RecordedBuffer<Hit> hits = ecb.SetBuffer<Hit>(es[static_cast<std::size_t>(i)]);
            for (int k = 0; k < 6; ++k)
                hits.Add(Hit{t, k});
            ecb.AddComponent<Velocity>(es[static_cast<std::size_t>(i)]);
            ecb.RemoveComponent<Velocity>(es[static_cast<std::size_t>(i)]);
            ecb.DestroyEntity(t);
        }
        ecb.Playback(em);
    }
    EXPECT_EQ(scope.Count(), 0u);
    // The last counted round wrote n = 4, which shows that the commands were really applied.
    EXPECT_EQ(em.GetComponentData<Position>(es[0]).X, 4.0f);
}

} // namespace
