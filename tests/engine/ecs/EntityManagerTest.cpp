/*
 * Drives the entity manager through its public calls and checks what outside code can observe of
 * it. The tests follow one pattern: build an EntityManager of their own, create entities with a
 * chosen set of components, change their structure or values, then read back through the handles.
 * Adding or removing a component moves an entity to another archetype, so much of the checking is
 * that values, buffers, object pointers and neighbouring entities come through such moves
 * unharmed. Destruction has two outcomes: a plain entity goes at once, while one with cleanup
 * components lingers until these are removed. The last test counts memory allocations instead of
 * looking at values alone.
 */
#include "engine/ecs/EntityManager.h"
#include "TestComponents.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ECS;
using namespace EcsTest;

namespace {

TEST(EntityManagerTest, DestroyedHandlesNeverAliasReusedSlots) {
    EntityManager em;
    const Entity a = em.CreateEntity();
    em.DestroyEntity(a);
    const Entity b = em.CreateEntity();
    EXPECT_EQ(b.Index, a.Index);     // the slot is reused...
    EXPECT_NE(b.Version, a.Version); // ...under a new version
    EXPECT_FALSE(em.Exists(a));
    EXPECT_TRUE(em.Exists(b));
    EXPECT_FALSE(em.Exists(Entity::Null()));
    em.DestroyEntity(a); // stale handle: nothing happens to b
    EXPECT_TRUE(em.Exists(b));
    // A destroy that compared the Index alone would have taken b with it and left a count of 0.
    EXPECT_EQ(em.EntityCount(), 1);
}

TEST(EntityManagerTest, ArchetypeMovesKeepValuesAndOtherEntities) {
    EntityManager em;
    std::vector<Entity> es(300);
    // The size of the vector decides how many entities are made, and their handles are written
    // into it.
    em.CreateEntities(em.CreateArchetype<Position, Health>(), es);
    // Each position encodes the entity's own index, so a row copied to the wrong entity during a
    // move shows up as a wrong X or Y.
    for (int i = 0; i < 300; ++i)
        em.SetComponentData(es[i], Position{float(i), float(-i)});
    // Move every third entity to another archetype and back out of order.
    for (int i = 0; i < 300; i += 3)
        em.AddComponentData(es[i], Velocity{1, 2});
    // Multiples of 6 are also multiples of 3, so these entities move a second time. Entity 6 ends
    // with Position and Velocity, entity 3 with those and Health, and entity 1 keeps Position and
    // Health.
    for (int i = 0; i < 300; i += 6)
        em.RemoveComponent<Health>(es[i]);
    for (int i = 0; i < 300; ++i) {
        const Position p = em.GetComponentData<Position>(es[i]);
        EXPECT_EQ(p.X, float(i));
        EXPECT_EQ(p.Y, float(-i));
        EXPECT_EQ(em.HasComponent<Velocity>(es[i]), i % 3 == 0);
        EXPECT_EQ(em.HasComponent<Health>(es[i]), i % 6 != 0);
    }
    EXPECT_EQ(em.GetComponentData<Health>(es[1]).Value, 100); // default member value
    EXPECT_EQ(em.GetComponentData<Velocity>(es[3]).Y, 2.0f);
    // Adding a component that is already there, or removing one that is absent, reports false and
    // does not throw.
    EXPECT_FALSE(em.AddComponent<Position>(es[0]));
    EXPECT_FALSE(em.RemoveComponent<Frozen_Tag>(es[0]));
}

TEST(EntityManagerTest, MissingComponentsAndDeadEntitiesAreArgumentErrors) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Position>()});
    EXPECT_THROW(em.GetComponentData<Health>(e), std::invalid_argument);
    // Setting a plain component does not add it: the entity must already have it.
    EXPECT_THROW(em.SetComponentData(e, Velocity{}), std::invalid_argument);
    EXPECT_THROW(em.GetBuffer<Hit>(e), std::invalid_argument);
    em.DestroyEntity(e);
    // The entity did have Position, so it is the dead handle that is refused here, not a missing
    // component.
    EXPECT_THROW(em.GetComponentData<Position>(e), std::invalid_argument);
    EXPECT_THROW(em.AddComponent<Health>(e), std::invalid_argument);
    // An unknown hash throws, while the hash of the dotted name, namespace included, leads to the
    // same index as the C++ type.
    EXPECT_THROW(ComponentType::FromStableHash(12345), std::invalid_argument);
    EXPECT_EQ(ComponentType::FromStableHash(Fnv1a64("EcsTest.Position")).Index, TypeIndexOf<Position>());
}

TEST(EntityManagerTest, BuffersGrowPastInlineCapacityAndSurviveMoves) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Position>()});
    DynamicBuffer<Hit> hits = em.AddBuffer<Hit>(e);
    for (int i = 0; i < 10; ++i)
        hits.Add(Hit{e, i}); // inline capacity is 4
    em.AddComponent<Velocity>(e);
    // This entity has the layout that e has just left, so it may take over the vacated row. If the
    // move had left that row sharing e's heap storage, setting up the newcomer could damage the
    // hits.
    em.CreateEntity({ComponentType::Of<Position>(), ComponentType::Of<Hit>()});
    // The buffer is fetched again because the handle from before the move refers to the entity's
    // former place.
    hits = em.GetBuffer<Hit>(e);
    ASSERT_EQ(hits.Length(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(hits[i].Amount, i);
    hits.RemoveAt(0);
    // Removal keeps the order: the second element moves up to the front. Filling the gap with the
    // last one would give 9.
    EXPECT_EQ(hits[0].Amount, 1);
    hits.Clear();
    EXPECT_GE(hits.Capacity(), 10); // cleared buffers keep their storage
    em.DestroyEntity(e);            // heap storage is released (checked under ASan)
}

TEST(EntityManagerTest, SharedValuesSplitChunksByValue) {
    EntityManager em;
    const EntityArchetype arch = em.CreateArchetype<Position, MeshRef>();
    std::vector<Entity> es(6);
    em.CreateEntities(arch, es);
    // Entities 0, 2 and 4 get one value and 1, 3 and 5 the other. They all began in a chunk for
    // the default value, which must be gone once it is empty, or the count below would be 3.
    for (int i = 0; i < 6; ++i)
        em.SetSharedComponent(es[i], MeshRef{i % 2, 7});
    EXPECT_EQ(arch.Raw()->Chunks.size(), 2u);
    EXPECT_EQ(em.GetSharedComponent<MeshRef>(es[3]), (MeshRef{1, 7}));
    // Equal values are stored once, so comparing indices is enough to compare values.
    EXPECT_EQ(em.GetSharedComponentIndex<MeshRef>(es[1]), em.GetSharedComponentIndex<MeshRef>(es[5]));
    EXPECT_NE(em.GetSharedComponentIndex<MeshRef>(es[0]), em.GetSharedComponentIndex<MeshRef>(es[1]));
    // Values nobody uses any more are dropped from the store (the default stays).
    for (Entity e : es)
        em.SetSharedComponent(e, MeshRef{});
    EXPECT_EQ(em.SharedComponents().LiveCount(TypeIndexOf<MeshRef>()), 1);
    // With one common value again, the six entities are back in a single chunk.
    EXPECT_EQ(arch.Raw()->Chunks.size(), 1u);
}

TEST(EntityManagerTest, CleanupComponentsKeepDestroyedEntityUntilRemoved) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Position>(), ComponentType::Of<RenderSlot>()});
    em.SetComponentData(e, RenderSlot{5});
    // The entity was created without RenderMesh, so setting the shared value also adds the
    // component, unlike SetComponentData.
    em.SetSharedComponent(e, RenderMesh{3});
    em.AddComponent<Frozen_Tag>(e);
    // Destruction strips Position and Frozen_Tag, keeps the two cleanup components and adds
    // CleanupEntity as a marker.
    em.DestroyEntity(e);
    ASSERT_TRUE(em.Exists(e));
    std::vector<ComponentType> types;
    em.GetComponentTypes(e, types);
    EXPECT_EQ(types.size(), 3u); // RenderSlot, RenderMesh, CleanupEntity
    EXPECT_FALSE(em.HasComponent<Position>(e));
    EXPECT_TRUE(em.HasComponent<CleanupEntity>(e));
    EXPECT_EQ(em.GetComponentData<RenderSlot>(e).Slot, 5);
    EXPECT_EQ(em.GetSharedComponent<RenderMesh>(e).Mesh, 3);
    EXPECT_THROW(em.AddComponent<Position>(e), std::invalid_argument);
    em.DestroyEntity(e); // already destroyed: stays as it is
    em.RemoveComponent<RenderSlot>(e);
    EXPECT_TRUE(em.Exists(e));
    // This removes the last real cleanup component. The CleanupEntity marker does not keep the
    // entity alive by itself, so it goes now.
    em.RemoveComponent<RenderMesh>(e);
    EXPECT_FALSE(em.Exists(e));
    EXPECT_EQ(em.EntityCount(), 0);
}

TEST(EntityManagerTest, ManagedObjectsAreAttachedByPointer) {
    EntityManager em;
    // The object lives on the stack, so the manager must hold its address without taking
    // ownership.
    Owner owner{42};
    const Entity e = em.CreateEntity();
    em.AddComponentObject(e, &owner);
    EXPECT_EQ(em.GetComponentObject<Owner>(e), &owner);
    em.AddComponent<Position>(e);
    EXPECT_EQ(em.GetComponentObject<Owner>(e)->Id, 42);
}

TEST(EntityManagerTest, StructuralChangeWhileIteratingIsRefused) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Position>()});
    EntityQuery q = em.CreateEntityQuery({ComponentType::Of<Position>()});
    // The exception leaves the callback and passes out through ForEach, so the iteration state has
    // to be undone during unwinding. Otherwise the AddComponent after the loop would be refused
    // too.
    EXPECT_THROW(q.ForEach([&](Entity x, Position&) { em.AddComponent<Health>(x); }), std::logic_error);
    EXPECT_FALSE(em.HasComponent<Health>(e));
    em.AddComponent<Health>(e); // fine again once iteration has ended
    EXPECT_TRUE(em.HasComponent<Health>(e));
}

TEST(EntityManagerTest, BatchSetHandlesRunsAndScatteredEntities) {
    EntityManager em;
    const EntityArchetype arch = em.CreateArchetype<Position, Health>();
    // The capacity is asked for, not written down, so the test still spans three chunks if
    // component sizes change. With a capacity of 100 it makes 250 entities, in chunks of 100, 100
    // and 50.
    const auto perChunk = static_cast<std::size_t>(arch.ChunkCapacity());
    std::vector<Entity> es(2 * perChunk + perChunk / 2); // spans three chunks
    em.CreateEntities(arch, es);
    std::vector<Entity> mixed = es;
    std::swap(mixed[10], mixed[perChunk + 10]); // breaks the runs
    // This entity belongs to another archetype, so one call has to write into chunks of two
    // layouts.
    mixed.push_back(em.CreateEntity({ComponentType::Of<Position>()}));
    // The callback receives the place in the list, not the row in the chunk, which is what the
    // swapped pair tests.
    em.SetComponentData<Position>(mixed, [](int i) { return Position{float(i), 0}; });
    for (std::size_t i = 0; i < mixed.size(); ++i)
        ASSERT_EQ(em.GetComponentData<Position>(mixed[i]).X, float(i));
    // A single handle to no live entity, even at the very end of the list, makes the call throw.
    mixed.push_back(Entity{9999, 1});
    EXPECT_THROW(em.SetComponentData<Position>(mixed, [](int) { return Position{}; }), std::invalid_argument);
}

TEST(EntityManagerTest, DestroyByQueryFreesWholeChunksAndKeepsCleanupOnes) {
    EntityManager em;
    std::vector<Entity> plain(1000), tidy(3);
    em.CreateEntities(em.CreateArchetype<Position, Hit>(), plain);
    em.CreateEntities(em.CreateArchetype<Position, RenderSlot>(), tidy);
    em.GetBuffer<Hit>(plain[5]).ResizeUninitialized(40); // heap storage, released with the chunk
    const Entity other = em.CreateEntity({ComponentType::Of<Health>()});
    // The query matches both layouts with Position, 1003 entities in all. The 1000 plain ones go,
    // while the three with RenderSlot stay behind for cleanup.
    em.DestroyEntity(em.CreateEntityQuery({ComponentType::Of<Position>()}));
    EXPECT_FALSE(em.Exists(plain[0]));
    EXPECT_FALSE(em.Exists(plain[999]));
    EXPECT_TRUE(em.Exists(tidy[1]));
    EXPECT_TRUE(em.HasComponent<CleanupEntity>(tidy[1]));
    EXPECT_TRUE(em.Exists(other));
    // Entities waiting for cleanup still count: three of them plus the one with Health.
    EXPECT_EQ(em.EntityCount(), 4);
    std::vector<Entity> again(1000);
    em.CreateEntities(em.CreateArchetype<Position>(), again);
    for (std::size_t i = 0; i < again.size(); ++i)
        ASSERT_FALSE(em.Exists(plain[i])); // reused slots, new versions
}

} // namespace

namespace {

// A buffer that outgrows its inline room on a fresh entity, after one that grew as far was freed
// with its entity, takes the freed storage: a later match's detector allocates nothing.
TEST(BufferStorageTest, ABufferGrowingOnAFreshEntityReusesTheStorageOfOneFreedBefore) {
    ECS::EntityManager em;
    const auto grow = [&](ECS::Entity e, int count) {
        ECS::DynamicBuffer<EcsTest::Hit> hits = em.AddBuffer<EcsTest::Hit>(e);
        for (int i = 0; i < count; ++i)
            hits.Add(EcsTest::Hit{e, i});
        return hits;
    };
    const ECS::Entity first = em.CreateEntity();
    EXPECT_EQ(grow(first, 700)[699].Amount, 699);
    em.DestroyEntity(first);

    const ECS::Entity second = em.CreateEntity();
    // The buffer component is added before counting starts, so the cost of moving the entity to a
    // new layout stays out of the measurement.
    em.AddBuffer<EcsTest::Hit>(second);
    std::size_t allocated;
    {
        // Counting is limited to this thread, so allocations made elsewhere in the process cannot
        // upset the result.
        TestSupport::AllocationScope scope(TestSupport::AllocationScope::Threads::Current);
        ECS::DynamicBuffer<EcsTest::Hit> hits = em.GetBuffer<EcsTest::Hit>(second);
        for (int i = 0; i < 700; ++i)
            hits.Add(EcsTest::Hit{second, i});
        // The count is read before the scope closes and before the checks below, which may
        // allocate themselves.
        allocated = scope.Count();
    }
    EXPECT_EQ(allocated, 0u);
    const ECS::DynamicBuffer<EcsTest::Hit> hits = em.GetBuffer<EcsTest::Hit>(second);
    ASSERT_EQ(hits.Length(), 700);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(hits[i].Amount, i) << "contents kept across every growth";
}

} // namespace
