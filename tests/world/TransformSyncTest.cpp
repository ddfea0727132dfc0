/*
 * Runs whole frames and checks how positions and directions travel between entity components and
 * scene transforms, and from one entity to another. Hybrid builds an object whose component types
 * pick the sync that applies to it. A test then writes the input side, advances the loop and reads
 * the other side. Some cases take a component, a source entity or an object away, to show that the
 * remaining data stays as it was.
 */
#include "world/WorldFixture.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/EntityContainer.h"
#include "world/hybrid_transformations/CopyPositionFrom.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Rotation.h"
#include "world/hybrid_transformations/SyncPositionOffset.h"
#include "world/hybrid_transformations/SyncPositionToEntity.h"
#include "world/hybrid_transformations/SyncPositionToTransform.h"
#include "world/hybrid_transformations/SyncUpToTransform.h"
#include "world/hybrid_transformations/UpDirection.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace HybridTransformations;

class TransformSyncTest : public WorldTests::WorldFixture {
protected:
    // A scene object whose entity has exactly Ts, with its transform registered.
    template <class... Ts> EntitiesExt::EntityContainer& Hybrid(const glm::vec3& position) {
        // The object is left active, unlike in the container tests, because callers write to the
        // container's entity right after this returns.
        auto& obj = scene->CreateObject("hybrid");
        obj.GetTransform().SetPosition(position);
        // The pack expands to one hash per type, so the template arguments alone decide which
        // systems match the entity.
        std::vector<std::uint64_t> types{ECS::StableHashOf<Ts>()...};
        auto& c = obj.AddComponent<EntitiesExt::EntityContainer>(
            types, EntitiesExt::EntityContainer::HashOfSet(types));
        c.AddTransform(obj.GetTransform());
        return c;
    }
};

TEST_F(TransformSyncTest, PositionToEntityAddsTheOffset) {
    auto& c = Hybrid<SyncPositionToEntity, Position, SyncPositionOffset>({5, 0, 5});
    em().SetComponentData(c.Entity, SyncPositionOffset{{0, 1, 0}});
    Frames(1);
    const glm::vec3 p = em().GetComponentData<Position>(c.Entity).Value;
    EXPECT_EQ(p, glm::vec3(5, 1, 5));
}

TEST_F(TransformSyncTest, PositionToTransformNeedsThePositionComponent) {
    auto& moved = Hybrid<SyncPositionToTransform, Position>({0, 0, 0});
    auto& unmoved = Hybrid<SyncPositionToTransform, Position>({1, 0, 1});
    em().SetComponentData(moved.Entity, Position{{3, 0, 4}});
    em().SetComponentData(unmoved.Entity, Position{{9, 9, 9}});
    // The entity held (9, 9, 9) before the component went, so a transform still at (1, 0, 1) shows
    // that nothing was copied from it.
    em().RemoveComponent<Position>(unmoved.Entity);
    Frames(1);
    EXPECT_EQ(moved.GetTransform()->Position(), glm::vec3(3, 0, 4));
    EXPECT_EQ(unmoved.GetTransform()->Position(), glm::vec3(1, 0, 1));
}

TEST_F(TransformSyncTest, UpDirectionBecomesTheTransformsUpAxis) {
    struct Case {
        glm::vec3 up;
        float rollDegreesAboutZ;
    };
    // The rolls follow from turning (0, 1, 0) about Z: -45 degrees gives (0.707, 0.707, 0), the
    // direction of (1, 1, 0). The slanted inputs are not unit length, so the sync must accept that
    // too.
    const Case cases[] = {{{0, 1, 0}, 0.0f}, {{1, 1, 0}, -45.0f}, {{-1, 1, 0}, 45.0f}};
    for (const Case& k : cases) {
        auto& c = Hybrid<SyncUpToTransform, UpDirection>({0, 0, 0});
        em().SetComponentData(c.Entity, UpDirection{k.up});
        Frames(1);
        const glm::quat expected = glm::angleAxis(glm::radians(k.rollDegreesAboutZ), glm::vec3(0, 0, 1));
        const glm::quat got = c.GetTransform()->Rotation();
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // counts.
        EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, 1e-5f) << k.up.x;
        // Setting the up axis must leave the forward axis on +Z, so the result is a pure roll.
        EXPECT_NEAR(glm::dot(c.GetTransform()->Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    }
}

TEST_F(TransformSyncTest, FollowerKeepsLastPositionWhenItsSourceIsGone) {
    const ECS::Entity source = em().CreateEntity({ECS::ComponentType::Of<Position>()});
    const ECS::Entity follower =
        em().CreateEntity({ECS::ComponentType::Of<Position>(), ECS::ComponentType::Of<CopyPositionFrom>()});
    em().SetComponentData(source, Position{{2, 0, 3}});
    em().SetComponentData(follower, CopyPositionFrom(source));
    Frames(1);
    EXPECT_EQ(em().GetComponentData<Position>(follower).Value, glm::vec3(2, 0, 3));
    em().DestroyEntity(source);
    // Two frames, so the follower also runs through a full frame after the source has gone.
    Frames(2);
    EXPECT_EQ(em().GetComponentData<Position>(follower).Value, glm::vec3(2, 0, 3));
}

TEST_F(TransformSyncTest, ReleasedSlotsOfDestroyedObjectsAreSkipped) {
    auto& keep = Hybrid<SyncPositionToEntity, Position>({1, 0, 0});
    auto& gone = Hybrid<SyncPositionToEntity, Position>({2, 0, 0});
    // The object that stays was registered first, so the freed slot lies after the one still in
    // use.
    scene->DestroyImmediate(gone.Object()); // releases the slot; the transform is freed
    Frames(2);
    EXPECT_EQ(em().GetComponentData<Position>(keep.Entity).Value, glm::vec3(1, 0, 0));
}

} // namespace
