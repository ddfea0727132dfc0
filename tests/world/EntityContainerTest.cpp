/*
 * Checks how a container on a scene object creates, fills, replaces and reads its entity, and how
 * the transform registry hands out slots. The container tests attach it to an inactive object,
 * switch the object on to get an entity, and run frames so that queued writes and destruction take
 * effect. The slot test skips containers and calls the registry system directly with made-up
 * entity values.
 */
#include "world/WorldFixture.h"

#include "engine/ecs/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "world/ArchetypeLookup.h"
#include "world/EntityContainer.h"
#include "world/IEntitySupplier.h"
#include "world/TransformContainer.h"

namespace {

using EntitiesExt::EntityContainer;

struct Health {
    ECS_COMPONENT("Tests.Container.Health");
    int Value = 0;
};
struct Marked {
    ECS_COMPONENT("Tests.Container.Marked");
};

// Fills the entity as a harvester's behaviours would: a value through the buffer.
struct HealthSupplier : Engine::Behaviour, EntitiesExt::IEntitySupplier {
    void SetupEntity(ECS::Entity e, ECS::EntityCommandBuffer& ecb) override {
        ecb.SetComponent(e, Health{7});
    }
};

class EntityContainerTest : public WorldTests::WorldFixture {
protected:
    EntityContainer& MakeContainer(const char* name, Engine::SceneObject** objOut = nullptr) {
        auto& obj = scene->CreateObject(name);
        // Switched off before the container is added, so no entity exists until a test calls
        // SetActive(true). UninitialisedContainerReadsDefaults depends on this.
        obj.SetActive(false);
        // Runs again for the second container in a test, so registering the same type twice has to
        // be harmless.
        ECS::TypeRegistry::Instance().Register<Health>();
        ECS::TypeRegistry::Instance().Register<Marked>();
        std::vector<std::uint64_t> types{ECS::StableHashOf<Health>(), ECS::StableHashOf<Marked>()};
        // The hash comes from the same list that is passed in, so containers made here agree on
        // their kind.
        auto& c = obj.AddComponent<EntityContainer>(types, EntityContainer::HashOfSet(types));
        if (objOut) *objOut = &obj;
        return c;
    }
};

TEST_F(EntityContainerTest, EnableDisableEnableInOneFrameLeavesOneLiveEntity) {
    Engine::SceneObject* obj = nullptr;
    auto& c = MakeContainer("harvester", &obj);
    obj->SetActive(true);
    // Copied by value, because the second activation puts a different entity into c.Entity.
    const ECS::Entity first = c.Entity;
    obj->SetActive(false);
    obj->SetActive(true);
    const ECS::Entity second = c.Entity;
    EXPECT_NE(first, second);
    EXPECT_TRUE(em().Exists(first)); // destroyed at the next playback
    Frames(1);
    EXPECT_FALSE(em().Exists(first));
    EXPECT_TRUE(em().Exists(second));
}

TEST_F(EntityContainerTest, DeferredWritesShowFromTheNextFrame) {
    Engine::SceneObject* obj = nullptr;
    auto& c = MakeContainer("sheaf", &obj);
    HealthSupplier& supplier = obj->AddComponent<HealthSupplier>();
    // The supplier has to be known before activation, since that is when the entity gets set up.
    c.AddSupplier(&supplier);
    obj->SetActive(true);
    EXPECT_EQ(c.Get<Health>().Value, 0); // supplier's value waits for playback
    Frames(1);
    EXPECT_EQ(c.Get<Health>().Value, 7);
    // Set is queued as well: the value reads 0, then 7 after one frame, still 7 right after this
    // call, and 9 a frame later.
    c.Set(Health{9});
    EXPECT_EQ(c.Get<Health>().Value, 7);
    Frames(1);
    EXPECT_EQ(c.Get<Health>().Value, 9);
}

TEST_F(EntityContainerTest, UninitialisedContainerReadsDefaults) {
    auto& c = MakeContainer("idle");
    EXPECT_FALSE(c.IsInitialized());
    EXPECT_EQ(c.Get<Health>().Value, 0);
    EXPECT_FALSE(c.HasComponent<Health>());
    EXPECT_EQ(c.GetTransform(), nullptr);
}

TEST_F(EntityContainerTest, ContainersOfOneKindShareOneCachedLayout) {
    Engine::SceneObject *a = nullptr, *b = nullptr;
    auto& ca = MakeContainer("a", &a);
    auto& cb = MakeContainer("b", &b);
    // Taken while both objects are still off, so the difference counts only what the two
    // activations add, whatever the cache held before.
    const std::size_t before = EntitiesExt::ArchetypeLookup::Count();
    a->SetActive(true);
    b->SetActive(true);
    EXPECT_EQ(EntitiesExt::ArchetypeLookup::Count(), before + 1);
    EXPECT_EQ(em().GetArchetype(ca.Entity), em().GetArchetype(cb.Entity));
}

TEST_F(EntityContainerTest, TransformSlotsAreRecycled) {
    auto* registry = world->GetOrCreateSystem<EntitiesExt::TransformContainer>();
    std::vector<Engine::SceneObject*> objs;
    for (int i = 0; i < 4; ++i)
        objs.push_back(&scene->CreateObject("t" + std::to_string(i)));
    const int s0 = registry->AddTransform(&objs[0]->GetTransform(), ECS::Entity{1, 1});
    const int s1 = registry->AddTransform(&objs[1]->GetTransform(), ECS::Entity{2, 1});
    const int s2 = registry->AddTransform(&objs[2]->GetTransform(), ECS::Entity{3, 1});
    EXPECT_EQ((std::vector<int>{s0, s1, s2}), (std::vector<int>{0, 1, 2}));
    registry->ReleaseTransform(1);
    // The freed slot 1 is used before a new slot 3 would be opened, which is why the length stays
    // 3.
    EXPECT_EQ(registry->AddTransform(&objs[3]->GetTransform(), ECS::Entity{4, 1}), 1);
    EXPECT_EQ(registry->Length(), 3);
    EXPECT_EQ(registry->GetTransformAt(1), &objs[3]->GetTransform());
    EXPECT_FALSE(registry->Enabled); // a data holder only
}

} // namespace
