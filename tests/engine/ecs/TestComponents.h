/*
 * Declares small types for the ways of attaching data that the tests use: plain fields, an empty
 * tag, a buffer element, shared, cleanup and managed. The macro in each struct picks the kind and
 * sets its name.
 */
#pragma once
// Small component types shared by the entity-world tests.
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace EcsTest {

struct Position {
    ECS_COMPONENT("EcsTest.Position");
    float X = 0, Y = 0;
};
struct Velocity {
    ECS_COMPONENT("EcsTest.Velocity");
    float X = 0, Y = 0;
};
struct Health {
    ECS_COMPONENT("EcsTest.Health");
    // Tests count from this default; JobSchedulerTest expects 100 + 1000 = 1100.
    int Value = 100;
};
struct Frozen_Tag {
    ECS_COMPONENT("EcsTest.Frozen_Tag");
};
struct Hit {
    ECS_BUFFER("EcsTest.Hit", 4);
    ECS::Entity Target;
    int Amount = 0;
};
struct MeshRef {
    ECS_SHARED("EcsTest.MeshRef");
    std::int32_t Mesh = 0;
    std::int32_t Material = 0;
    bool operator==(const MeshRef&) const = default;
};
struct RenderSlot {
    ECS_CLEANUP("EcsTest.RenderSlot");
    int Slot = -1;
};
struct RenderMesh {
    ECS_CLEANUP_SHARED("EcsTest.RenderMesh");
    std::int32_t Mesh = 0;
    bool operator==(const RenderMesh&) const = default;
};
struct Owner {
    ECS_MANAGED("EcsTest.Owner");
    int Id = 0;
};

} // namespace EcsTest
