#pragma once
// A running world and scene with bare harvesters: the body's entity, course
// controller and machine as the harvester template assembles them, without
// skin model, reel, colliders or trucks. For test programs that link the
// harvesters folder (or one above it). A match counts as running.
#include "core/CoreSystems.h"
#include "core/GameManager.h"
#include "engine/ecs/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/Steerer.h"
#include "harvesters/components/ControlledByUser.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "harvesters/components/IsAlive.h"
#include "harvesters/components/SkinIdData.h"
#include "progress/GameConfig.h"
#include "world/EntityContainer.h"
#include "world/WorldFixture.h"
#include "world/hybrid_transformations/Position.h"

#include <memory>
#include <string>

namespace TestSupport {

class HarvesterTestWorld : public WorldTests::WorldFixture {
protected:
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
    // supplier before the entity exists; active unless told otherwise.
    Harvesters::HarvesterMachine& MakeHarvester(const std::string& name, bool user = false,
                                                bool active = true) {
        Engine::SceneObject& obj = scene->CreateObject(name);
        obj.SetActive(false);
        std::vector<std::uint64_t> types{ECS::StableHashOf<HybridTransformations::Position>()};
        if (user) types.push_back(ECS::StableHashOf<Harvesters::ControlledByUser>());
        // Scene data: every course allowed until the first course update narrows it.
        obj.AddComponent<Harvesters::Steerer>()._maxAllowedCourse = 360.0f;
        auto& machine = obj.AddComponent<Harvesters::HarvesterMachine>();
        // Last, so the machine is awake when the container makes the entity and calls it.
        auto& container = obj.AddComponent<EntitiesExt::EntityContainer>(
            types, EntitiesExt::EntityContainer::HashOfSet(types));
        container.AddSupplier(&machine);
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

    static void Place(Harvesters::HarvesterMachine& h, glm::vec3 position, float course) {
        h.MachineTransform().SetPosition(position);
        h.GetSteerer().SetCourse(course, true);
    }

    std::unique_ptr<Progress::GameConfig> config;
};

} // namespace TestSupport
