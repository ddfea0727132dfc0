/*
 * Checks which entities a query selects and that its different ways of answering agree: the entity
 * list, the count, the emptiness test and the callbacks. A fixture creates five entities of known
 * layouts before each test, one of them disabled, and the tests add their own on top, so expected
 * numbers must allow for the fixture's entities wherever a query matches them. Queries are handles
 * onto the manager's live data: they are created once and asked again after changes. Filters by
 * shared value narrow a query further and stay with the handle they were set on.
 */
#include "TestComponents.h"
#include "engine/ecs/EntityManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ECS;
using namespace EcsTest;

namespace {

// One entity per layout; each query row names which layouts it must match.
class EntityQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        p = em.CreateEntity({ComponentType::Of<Position>()});
        pv = em.CreateEntity({ComponentType::Of<Position>(), ComponentType::Of<Velocity>()});
        ph = em.CreateEntity({ComponentType::Of<Position>(), ComponentType::Of<Health>()});
        pf = em.CreateEntity({ComponentType::Of<Position>(), ComponentType::Of<Frozen_Tag>()});
        pDisabled = em.CreateEntity({ComponentType::Of<Position>(), ComponentType::Of<Velocity>()});
        // Apart from being disabled, this entity has the components of pv, so the two can be told
        // apart by that state alone. Disabling shows up as a Disabled component, which a query may
        // ask for by name.
        em.SetEnabled(pDisabled, false);
    }
    // Results come in storage order, which depends on archetypes and chunks. Sorting them lets the
    // tables list expected entities in any order.
    std::vector<Entity> Run(const EntityQueryDesc& desc) {
        std::vector<Entity> out;
        em.CreateEntityQuery(desc).ToEntityArray(out);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<Entity> Sorted(std::vector<Entity> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    EntityManager em;
    Entity p, pv, ph, pf, pDisabled;
};

TEST_F(EntityQueryTest, AllNoneAnyAndDisabledFilters) {
    struct Row {
        const char* Name;
        EntityQueryDesc Desc;
        std::vector<Entity> Expected;
    };
    // A const in the type list does not affect matching: the row asking for const Velocity still
    // finds pv. Disabled entities are left out unless the query opts in or names Disabled itself.
    const std::vector<Row> rows = {
        {"all", EntityQueryBuilder().WithAll<Position>(), {p, pv, ph, pf}},
        {"all two", EntityQueryBuilder().WithAll<Position, const Velocity>(), {pv}},
        {"none", EntityQueryBuilder().WithAll<Position>().WithNone<Velocity, Frozen_Tag>(), {p, ph}},
        {"any", EntityQueryBuilder().WithAny<Health, Frozen_Tag>(), {ph, pf}},
        {"include disabled",
         EntityQueryBuilder().WithAll<Velocity>().WithOptions(EntityQueryOptions::IncludeDisabled),
         {pv, pDisabled}},
        {"disabled asked for", EntityQueryBuilder().WithAll<Disabled>(), {pDisabled}},
        {"nothing matches", EntityQueryBuilder().WithAll<Health, Velocity>(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(Run(row.Desc), Sorted(row.Expected));
        // The count and the emptiness test can be answered without building the list, so they are
        // checked separately against the same row.
        EXPECT_EQ(em.CreateEntityQuery(row.Desc).CalculateEntityCount(),
                  static_cast<int>(row.Expected.size()));
        EXPECT_EQ(em.CreateEntityQuery(row.Desc).IsEmpty(), row.Expected.empty());
    }
}

TEST_F(EntityQueryTest, QueriesSeeArchetypesCreatedAfterThem) {
    EntityQuery q = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Health>());
    EXPECT_EQ(q.CalculateEntityCount(), 1);
    // No entity had Health together with Hit when q was made, so q has to pick up the new layout
    // by itself.
    const Entity late = em.CreateEntity({ComponentType::Of<Health>(), ComponentType::Of<Hit>()});
    EXPECT_EQ(q.CalculateEntityCount(), 2);
    em.DestroyEntity(late);
    em.DestroyEntity(ph);
    // The layouts remain known after their entities are gone, so emptiness must depend on entities
    // and not on matching archetypes.
    EXPECT_TRUE(q.IsEmpty());
}

// The unfiltered count comes from each archetype's own total: every way entities enter and leave
// chunks (batches over many chunks, moves between layouts, single and whole-query destruction)
// must keep it equal to the entities a walk over the chunks finds.
TEST_F(EntityQueryTest, CountsFollowEveryWayEntitiesComeAndGo) {
    EntityQuery all = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Position>());
    EntityQuery health = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Health>());
    const auto agree = [&](const char* step) {
        SCOPED_TRACE(step);
        // Both queries are checked after each step, because a move to the layout with Health
        // changes one total without changing the other.
        for (EntityQuery* q : {&all, &health}) {
            std::vector<Entity> walked;
            q->ToEntityArray(walked);
            EXPECT_EQ(q->CalculateEntityCount(), static_cast<int>(walked.size()));
        }
    };
    std::vector<Entity> many(5000);
    em.CreateEntities(em.CreateArchetype({ComponentType::Of<Position>()}), many);
    agree("a batch over many chunks");
    for (std::size_t i = 0; i < many.size(); i += 3)
        em.AddComponent<Health>(many[i]);
    agree("moved to another layout");
    // Starting at 1 with a stride of 7 hits both layouts: entity 1 has no Health, while entity 15
    // was given it above.
    for (std::size_t i = 1; i < many.size(); i += 7)
        em.DestroyEntity(many[i]);
    agree("destroyed one by one");
    // Some handles in this range are already dead, for example 2003, which is 1 + 7 * 286. The
    // list call must pass over them without lowering the totals twice.
    em.DestroyEntity(std::span<const Entity>(many.data() + 2000, 500));
    agree("destroyed as a list");
    // This also destroys ph from the fixture, since it has Health.
    em.DestroyEntity(health);
    agree("destroyed by a query");
    EXPECT_EQ(health.CalculateEntityCount(), 0);
    // The 3 stands for p, pv and pf. The entity ph went with the health query, and pDisabled is
    // not seen by this one.
    EXPECT_EQ(all.CalculateEntityCount(),
              3 + static_cast<int>(
                      std::count_if(many.begin(), many.end(), [&](Entity e) { return em.Exists(e); })));
}

TEST_F(EntityQueryTest, ForEachParametersAndQueryIndices) {
    EntityQuery q = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Position, Velocity>().WithAll<Hit>());
    const EntityArchetype arch = em.CreateArchetype<Position, Velocity, Hit>();
    // One and a half chunks make sure the running index carries on into the second chunk and does
    // not restart at 0.
    std::vector<Entity> es(static_cast<std::size_t>(arch.ChunkCapacity()) * 3 / 2); // more than one chunk
    em.CreateEntities(arch, es);
    // The fixture's entities have no Hit buffer, so q matches exactly these entities and the index
    // stays within the vector.
    std::vector<int> seen(es.size(), 0);
    // The callback's parameter types decide what is passed in. The buffer comes by value but
    // refers to the entity's own storage, so what is added here is found again below.
    q.ForEach([&](Entity e, int index, Position& pos, const Velocity&, DynamicBuffer<Hit> hits) {
        pos.X = static_cast<float>(index);
        hits.Add(Hit{e, index});
        ++seen[static_cast<std::size_t>(index)];
    });
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    std::vector<Entity> order;
    // The list has the same order as ForEach, so the index given to an entity there is its place
    // here.
    q.ToEntityArray(order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(em.GetComponentData<Position>(order[i]).X, static_cast<float>(i));
        EXPECT_EQ(em.GetBuffer<Hit>(order[i])[0].Amount, static_cast<int>(i));
    }
    std::vector<Position> values;
    q.ToComponentDataArray(values);
    EXPECT_EQ(values.size(), order.size());
}

TEST_F(EntityQueryTest, SharedFilterAndSharedParameters) {
    const EntityArchetype arch = em.CreateArchetype<Position, MeshRef>();
    std::vector<Entity> es(10);
    em.CreateEntities(arch, es);
    // Three entities share mesh 1 and the other seven share mesh 2.
    for (int i = 0; i < 10; ++i)
        em.SetSharedComponent(es[i], MeshRef{i < 3 ? 1 : 2, 0});
    EntityQuery q = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Position, const MeshRef>());
    q.SetSharedComponentFilter(MeshRef{1, 0});
    EXPECT_EQ(q.CalculateEntityCount(), 3);
    int meshSum = 0;
    q.ForEach([&](const MeshRef& mesh) { meshSum += mesh.Mesh; });
    // Three visits with a mesh of 1 add up to 3. A single entity with mesh 2 let through would
    // raise the sum.
    EXPECT_EQ(meshSum, 3);
    // A chunk holds a single shared value, so the filter can accept or reject whole chunks.
    q.ForEachChunk([&](ArchetypeChunk chunk, int) {
        EXPECT_EQ(em.GetSharedComponentByIndex<MeshRef>(chunk.GetSharedComponentIndex<MeshRef>()).Mesh, 1);
    });
    // A value that no entity uses is a valid filter that matches nothing.
    q.SetSharedComponentFilter(MeshRef{9, 9});
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_FALSE(q.IsEmptyIgnoreFilter());
    EntityQuery same = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Position, const MeshRef>());
    EXPECT_EQ(same.CalculateEntityCount(), 10); // filters belong to the handle
    q.ResetFilter();
    EXPECT_EQ(q.CalculateEntityCount(), 10);
    q.SetSharedComponentFilter(MeshRef{2, 0});
    // Destroying by query respects the filter: the seven with mesh 2 go and 10 - 7 = 3 remain.
    em.DestroyEntity(q);
    EXPECT_EQ(same.CalculateEntityCount(), 3);
}

} // namespace
