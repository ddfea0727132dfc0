#pragma once
// A running world and scene with bare harvesters: the body's entity, course
// controller and machine as the harvester template assembles them, with a reel
// without elements, a body trigger that touches nothing, a wreck without parts
// and no skin model or trucks. For test programs that link the
// harvesters folder (or one above it). A match counts as running.
#include "core/CoreSystems.h"
#include "core/GameManager.h"
#include "engine/ecs/TypeRegistry.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/SceneObject.h"
#include "field/FieldLayout.h"
#include "harvesters/HarvesterExplosion.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/Steerer.h"
#include "harvesters/components/ControlledByUser.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "harvesters/components/IsAlive.h"
#include "harvesters/components/SkinIdData.h"
#include "progress/GameConfig.h"
#include "world/EntityContainer.h"
#include "world/WorldFixture.h"
#include "world/hybrid_transformations/Position.h"

#include <functional>
#include <memory>
#include <string>

namespace TestSupport {

class HarvesterTestWorld : public WorldTests::WorldFixture {
protected:
    static constexpr int TouchesNothingLayer = 31;

    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        Core::RegisterCoreSystems(registry);
    }

    void SetUp() override {
        WorldFixture::SetUp();
        config = std::make_unique<Progress::GameConfig>();
        auto& types = ECS::TypeRegistry::Instance();
        types.Register<HybridTransformations::Position>();
        types.Register<Harvesters::IsAlive>();
        types.Register<Harvesters::ControlledByUser>();
        types.Register<Harvesters::Invulnerable_Tag>();
        types.Register<Harvesters::SkinIdData>();
        Core::GameManager::SetMatchRunning(true);
    }
    void TearDown() override {
        scene.reset();
        Core::GameManager::ResetForTests();
        Harvesters::HarvesterObjSystem::ResetForTests();
        WorldFixture::TearDown();
        config.reset();
        Progress::GameConfig::ResetForTests();
    }

    // Builds the object switched off, so the machine is the container's
    // supplier before the entity exists; active unless told otherwise. adjust
    // may change the settings before the machine takes them.
    Harvesters::HarvesterMachine&
    MakeHarvester(const std::string& name, bool user = false, bool active = true,
                  const std::function<void(Harvesters::HarvesterMachineSettings&)>& adjust = {}) {
        Engine::SceneObject& obj = scene->CreateObject(name);
        obj.SetActive(false);
        std::vector<std::uint64_t> types{ECS::StableHashOf<HybridTransformations::Position>()};
        if (user) types.push_back(ECS::StableHashOf<Harvesters::ControlledByUser>());
        Harvesters::HarvesterMachineSettings settings;
        settings.Steerer = &obj.AddComponent<Harvesters::Steerer>();
        // Scene data: every course allowed until the first course update narrows it.
        settings.Steerer->_maxAllowedCourse = 360.0f;
        auto& machine = obj.AddComponent<Harvesters::HarvesterMachine>();
        auto& reel = scene->CreateObject("Reel", &obj).AddComponent<Harvesters::HarvesterReel>();
        Harvesters::HarvesterReel::Settings reelSettings;
        reelSettings.DataPerLevel.resize(Harvesters::HarvesterMachine::MaxLevel);
        reel.Configure(reelSettings);
        settings.Reel = &reel;
        settings.ExplosionModel =
            &scene->CreateObject("Explosion", &obj).AddComponent<Harvesters::HarvesterExplosion>();
        settings.SpawnCollider = &scene->CreateObject("SpawnCollider", &obj);
        auto& collider = obj.AddComponent<Engine::Physics::CircleCollider>();
        // On a layer of its own, listening to nothing: these harvesters never collide.
        collider.SetTrigger(true);
        collider.SetLayer(TouchesNothingLayer);
        collider.SetMask(Engine::Physics::NoLayers);
        collider.SetEnabled(false);
        settings.Collider = &collider;
        settings.TruckTemplate = "Truck";
        settings.TruckModelTemplate = "TruckModel";
        // Last, so the machine is awake when the container makes the entity and calls it.
        auto& container = obj.AddComponent<EntitiesExt::EntityContainer>(
            types, EntitiesExt::EntityContainer::HashOfSet(types));
        container.AddSupplier(&machine);
        settings.EntityContainer = &container;
        if (adjust) adjust(settings);
        machine.Configure(settings);
        if (active) obj.SetActive(true);
        return machine;
    }

    // A harvester alive and running at position, facing course.
    Harvesters::HarvesterMachine& RunningHarvester(const std::string& name, glm::vec3 position, float course,
                                                   bool user = false) {
        Harvesters::HarvesterMachine& h = MakeHarvester(name, user);
        h.Reset();
        Place(h, position, course);
        h.Run();
        return h;
    }

    // Four walls of a fence half units around the origin, the outer walls of layout.
    static void AddFence(Field::FieldLayout& layout, float half) {
        const float side = 2.0f * half + 2.0f;
        layout.Colliders = {{"Top", {0, 1, half}, {side, 2, 2}},
                            {"Right", {half, 1, 0}, {2, 2, side}},
                            {"Bottom", {0, 1, -half}, {side, 2, 2}},
                            {"Left", {-half, 1, 0}, {2, 2, side}}};
        Field::ZoneLayout fence;
        fence.m_ZoneName = "Fence";
        fence.m_OuterWalls = true;
        fence.m_ZoneType = Field::ZoneLayout::Container;
        fence.m_TopWall = 0;
        fence.m_RightWall = 1;
        fence.m_BottomWall = 2;
        fence.m_LeftWall = 3;
        layout.Zones = {fence};
    }

    static void Place(Harvesters::HarvesterMachine& h, glm::vec3 position, float course) {
        h.MachineTransform().SetPosition(position);
        h.GetSteerer().SetCourse(course, true);
    }

    std::unique_ptr<Progress::GameConfig> config;
};

} // namespace TestSupport
