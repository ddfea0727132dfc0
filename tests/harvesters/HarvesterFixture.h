#pragma once
// A running world with the game's harvester and truck templates from the
// designer data, a few plant kinds, a match in play, and a recorder in place
// of the sheaf manager, so a test can spawn harvesters, drive them for some
// frames and read what they spilled.
#include "core/CoreSystems.h"
#include "core/GameManager.h"
#include "core/ResourcesSystem.h"
#include "detection/DetectionSystems.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/ObjectPooler.h"
#include "field/FieldSystems.h"
#include "field/Prop.h"
#include "field/VisibilitySystem.h"
#include "harvesters/HarvesterComponents.h"
#include "harvesters/HarvesterDesign.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/HarvesterTemplates.h"
#include "harvesters/SheafDrop.h"
#include "harvesters/Steerer.h"
#include "harvesters/TruckTrail.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/PlantData.h"
#include "support/AssetsDir.h"
#include "world/WorldFixture.h"

#include <deque>
#include <memory>
#include <vector>

namespace HarvesterTests {

// One sheaf that would have been spawned.
struct DroppedSheaf {
    const Progress::PlantData* Kind;
    glm::vec3 Position;
    std::int64_t Value;
};

class SheafRecorder final : public Harvesters::ISheafSpawner {
public:
    void SpawnSheaf(const Progress::PlantData& kind, const glm::vec3& position, const glm::quat&,
                    std::int64_t value) override {
        Drops.push_back({&kind, position, value});
    }
    std::vector<DroppedSheaf> Drops;
};

class HarvesterFixture : public WorldTests::WorldFixture {
protected:
    static constexpr int WallLayer = 10;

    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        Core::RegisterCoreSystems(registry);
        Field::RegisterFieldSystems(registry);
        Detection::RegisterDetectionSystems(registry);
        Harvesters::RegisterHarvesterComponents();
    }

    void SetUp() override {
        ResetStatics();
        WorldFixture::SetUp();
        config = std::make_unique<Progress::GameConfig>();
        models.LoadDirectory(TestSupport::AssetsDir() / "models");
        Field::Prop::RegisterTemplateKind(scene->Templates(), models);
        design = Harvesters::HarvesterDesign::Load(
            (TestSupport::AssetsDir() / "harvesters" / "harvester.json").string());
        AdjustDesign(design);
        Harvesters::HarvesterTemplates::Register(scene->Templates(), models, design);
        for (const char* id : {"wheat", "corn", "rice"}) {
            Progress::PlantData& kind = plants.emplace_back(id);
            kind._plantCost = 1;
            kind._cartProp = "cart_cobs";
        }
        Harvesters::SheafDrop::SetSpawner(&sheaves);
        Core::GameManager::SetMatchRunning(true);
    }
    void TearDown() override {
        Harvesters::SheafDrop::SetSpawner(nullptr);
        WorldFixture::TearDown();
        config.reset();
        ResetStatics();
    }
    // The movement cases are worked out for this speed; the shipped tuning may differ.
    virtual void AdjustDesign(Harvesters::HarvesterDesign& d) { d.Harvester.Speed = 19.0f; }

    static void ResetStatics() {
        Core::GameManager::ResetForTests();
        Core::ResourcesSystem::ResetToInitialState();
        Harvesters::HarvesterObjSystem::ResetForTests();
        Field::VisibilitySystem::ResetStatics();
        Progress::GameData::ResetForTests();
        Progress::GameConfig::ResetForTests();
    }

    const Progress::PlantData* Wheat() const { return &plants[0]; }
    const Progress::PlantData* Corn() const { return &plants[1]; }
    const Progress::PlantData* Rice() const { return &plants[2]; }

    // A harvester placed at position facing course, reset and running. The
    // entity and its tags arrive with the next frame's playback.
    Harvesters::HarvesterMachine& Spawn(bool user, glm::vec3 position = {}, float course = 0.0f) {
        Harvesters::HarvesterMachine& h =
            user ? *scene->Instantiate(Harvesters::HarvesterTemplates::UserHarvester)
                        .GetComponent<Harvesters::HarvesterMachine>()
                 : scene->Pooler().Pool<Harvesters::HarvesterMachine>(
                       Harvesters::HarvesterTemplates::RivalHarvester);
        h.MachineTransform().SetPosition(position);
        h.GetSteerer().SetCourse(course, true);
        h.Reset();
        h.Run();
        return h;
    }

    // A static wall box on the wall layer.
    Engine::SceneObject& Wall(glm::vec3 center, glm::vec3 size, float yaw = 0.0f) {
        Engine::SceneObject& wall = scene->CreateObject("Wall");
        wall.GetTransform().SetPosition(center);
        wall.GetTransform().SetYaw(yaw);
        auto& box = wall.AddComponent<Engine::Physics::BoxCollider>(size);
        box.SetLayer(WallLayer);
        return wall;
    }

    // Runs the physics step's trigger deliveries for touches made by teleporting.
    void Touch() {
        auto& physics = Engine::Physics::PhysicsWorld::Of(*loop);
        physics.Step(loop->Time().FixedDeltaTime);
        physics.DeliverTriggers();
    }

    std::unique_ptr<Progress::GameConfig> config;
    Engine::ModelLibrary models;
    Harvesters::HarvesterDesign design;
    std::deque<Progress::PlantData> plants;
    SheafRecorder sheaves;
};

} // namespace HarvesterTests
