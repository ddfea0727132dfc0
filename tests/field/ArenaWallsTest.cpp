// The layout's wall colliders become static boxes on the walls layer under the level's world
// object: casts with the walls in their mask stop at a wall's face, others pass through.
#include "field/ArenaWalls.h"
#include "engine/app/AppLoop.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "field/FieldLayout.h"

#include <gtest/gtest.h>

namespace {

using Engine::Physics::MaskOf;
using Field::ArenaWalls;

TEST(ArenaWallsTest, WallCastsStopAtTheLayoutsWallsAndOtherLayersPassThrough) {
    Engine::AppLoop loop;
    Engine::Scene scene(loop);
    Field::FieldLayout layout;
    layout.Colliders = {{"WallRight", {51.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 104.0f}},
                        {"Block", {15.0f, 1.0f, 15.0f}, {10.0f, 2.0f, 10.0f}}};
    Engine::SceneObject& root = scene.CreateObject("Field");
    Engine::SceneObject& walls = ArenaWalls::Build(root, layout);
    ASSERT_EQ(walls.GetTransform().ChildCount(), 2u);
    auto& physics = Engine::Physics::PhysicsWorld::Of(loop);
    physics.SyncTransforms();

    struct Case {
        glm::vec3 From, Direction;
        float Distance; // expected, 0 for no hit
    };
    for (const Case& c : {Case{{0, 1, 0}, {1, 0, 0}, 50.0f}, Case{{15, 1, 0}, {0, 0, 1}, 10.0f},
                          Case{{0, 1, -5}, {0, 0, -1}, 0.0f}}) {
        const auto hit = physics.Raycast(c.From, c.Direction, 100.0f, MaskOf(ArenaWalls::WallLayer));
        ASSERT_EQ(hit.has_value(), c.Distance > 0.0f) << c.Direction.x << "," << c.Direction.z;
        if (hit) {
            EXPECT_NEAR(hit->Distance, c.Distance, 1e-3f);
        }
    }
    EXPECT_FALSE(
        physics.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, MaskOf(ArenaWalls::WallLayer + 1)).has_value());
}

} // namespace
