#pragma once
// A test world for field generation: the default entity world with its standing
// begin-frame command buffer, and a scene to hold a level's world object.
#include "core/ResourcesSystem.h"
#include "core/signals/Hub.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "field/FieldContent.h"
#include "field/PlayField.h"
#include "world/ArchetypeLookup.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace FieldTests {

// A world with the standing begin-frame buffer, a scene to hold the level's world object.
class FieldWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Core::Hub::ResetForTests();
        Core::ResourcesSystem::ResetToInitialState();
        EntitiesExt::ArchetypeLookup::Reset();
        ECS::World::DefaultGameObjectInjectionWorld = &world;
        ecbSystem = world.GetOrCreateSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>();
    }
    void TearDown() override {
        ECS::World::ResetDefaultWorld();
        EntitiesExt::ArchetypeLookup::Reset();
        Core::ResourcesSystem::ResetToInitialState();
        Core::Hub::ResetForTests();
    }

    Field::PlayField& MakeField(const Field::FieldLayout& layout, const Field::FieldContent& content) {
        Engine::SceneObject& obj = scene.CreateObject(layout.Name);
        return obj.AddComponent<Field::PlayField>(layout, content);
    }
    // The start of the next frame: the standing buffer is played back.
    void PlayBack() { ecbSystem->ECB().Playback(world.GetEntityManager()); }
    ECS::EntityManager& Em() { return world.GetEntityManager(); }
    std::vector<ECS::Entity> Entities(std::initializer_list<ECS::ComponentType> all) {
        std::vector<ECS::Entity> out;
        Em().CreateEntityQuery(all).ToEntityArray(out);
        return out;
    }

    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    ECS::World world{"field test"};
    EntitiesExt::BeginFrameEntityCommandBufferSystem* ecbSystem = nullptr;
};

} // namespace FieldTests
