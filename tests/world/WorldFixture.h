#pragma once
// A running app loop with the game's default world built on it, and a scene.
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/EngineReset.h"
#include "engine/ecs/SystemTypeRegistry.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "world/CustomBootstrap.h"
#include "world/WorldSystems.h"

#include <gtest/gtest.h>

#include <memory>

namespace WorldTests {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetForTests();
        loop = std::make_unique<Engine::AppLoop>();
        EntitiesExt::RegisterWorldComponents();
        // Systems registered by an earlier test of this program would join this test's world.
        ECS::SystemTypeRegistry::Instance().ClearForTests();
        EntitiesExt::RegisterWorldSystems(ECS::SystemTypeRegistry::Instance());
        RegisterMoreSystems(ECS::SystemTypeRegistry::Instance());
        EntitiesExt::CustomBootstrap::Initialize("Test World");
        world = ECS::World::DefaultGameObjectInjectionWorld;
        scene = std::make_unique<Engine::Scene>(*loop);
    }
    void TearDown() override {
        scene.reset();
        EntitiesExt::CustomBootstrap::DisposeDefaultWorld();
        loop.reset();
        Core::Hub::ResetForTests();
        Engine::ResetForTests();
    }
    // Higher folders' tests add their folder's systems here.
    virtual void RegisterMoreSystems(ECS::SystemTypeRegistry&) {}
    ECS::EntityManager& em() { return world->GetEntityManager(); }
    void Frames(int n) { loop->RunFrames(static_cast<std::uint64_t>(n)); }

    std::unique_ptr<Engine::AppLoop> loop;
    // Not owned: DisposeDefaultWorld ends its life, so it is valid only between SetUp and
    // TearDown.
    ECS::World* world = nullptr;
    std::unique_ptr<Engine::Scene> scene;
};

} // namespace WorldTests
