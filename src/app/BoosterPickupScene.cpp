/*
 * Sets up the booster pick-ups of a scene and the debug actions that spawn or activate boosters.
 * The constructor loads the look from the catalogue; Build then registers the template, warms its
 * pool and creates the spawner. The debug actions work through the user and spawner pointers that
 * Build stores, so before Build, or with a null user, they do nothing.
 */
#include "app/BoosterPickupScene.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterContent.h"
#include "boosters/BoosterSpawner.h"
#include "boosters/BoosterTrackingSystem.h"
#include "engine/ecs/World.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"

namespace App {

// content is kept by reference and its address goes to the spawner later, so it must outlive both.
BoosterPickupScene::BoosterPickupScene(const std::filesystem::path& assetsDir,
                                       Boosters::BoosterContent& content)
    : _content(content), _look(Boosters::BoosterPickupDesign::Load(assetsDir, content.Catalogue())) {}

BoosterPickupScene::~BoosterPickupScene() = default;

void BoosterPickupScene::Build(Engine::Scene& scene, Engine::Transform* camera,
                               Harvesters::HarvesterMachine* user) {
    _user = user;
    _look.Camera = camera;
    Engine::TemplateRegistry& templates = scene.Templates();
    // Both registrations are skipped when the name is already known, so a registry filled earlier
    // keeps its first entries.
    if (!templates.HasFactory(Boosters::BoosterPickup::TemplateKind))
        Boosters::BoosterPickup::RegisterTemplateKind(templates, _look);
    if (!templates.Has(PickupTemplate))
        templates.DefineTemplate(PickupTemplate, Boosters::BoosterPickup::TemplateKind);
    // Comes after the template is defined, because the pool is reserved by that template's name.
    scene.Pooler().Reserve<Boosters::BoosterPickup>(PickupTemplate, PooledPickups);

    const Boosters::BoosterPickupDesign::Spawner& d = _look.Design().Spawning;
    Engine::SceneObject& obj = scene.CreateObject("BoosterSpawner");
    // Built switched off, so the spawner wakes with its fields in place.
    obj.SetActive(false);
    _spawner = &obj.AddComponent<Boosters::BoosterSpawner>();
    _spawner->_yOffset = d.YOffset;
    _spawner->_pickupDuration = d.PickupDuration;
    _spawner->_maxDistributionAttempts = d.MaxDistributionAttempts;
    _spawner->_extraDistributionRadius = d.ExtraDistributionRadius;
    _spawner->_prolongNearbyDuration = d.ProlongNearbyDuration;
    _spawner->_playerProlongationDistance = d.PlayerProlongationDistance;
    _spawner->_boosterPrefab = PickupTemplate;
    _spawner->_content = &_content;
    // From here the spawner can run, so a new field has to be assigned above this line.
    obj.SetActive(true);
}

void BoosterPickupScene::SetIconAtlas(Engine::FontAtlas* atlas, int selection) {
    _look.SetAtlas(atlas, selection);
}

// The callbacks hold this object and pointers to the catalogue's boosters, so both must stay alive
// and in place as long as the buttons can be pressed.
void BoosterPickupScene::AddDebugOptions(
    const std::function<void(std::string, std::function<void()>)>& addButton) {
    for (const Boosters::BoosterBaseData* booster : _content.Catalogue().Boosters())
        addButton("Spawn " + booster->_id, [this, booster] { SpawnNextToUser(*booster, false); });
    for (const Boosters::BoosterBaseData* booster : _content.Catalogue().Boosters())
        addButton("Spawn advert " + booster->_id, [this, booster] { SpawnNextToUser(*booster, true); });
    for (const Boosters::BoosterBaseData* booster : _content.Catalogue().Boosters())
        addButton("Activate " + booster->_id, [this, booster] { ActivateOnUser(*booster); });
}

void BoosterPickupScene::SpawnNextToUser(const Boosters::BoosterBaseData& booster, bool adsBased) {
    if (!_user || !_spawner) return;
    // The offsets follow the machine's own axes, not the world's: wherever it faces, the pick-up
    // lands 5 to its right and 8 ahead.
    const Engine::Transform& t = _user->MachineTransform();
    _spawner->SpawnPickupAt(
        booster, t.Position() + t.Right() * DebugSideOffset + t.Forward() * DebugAheadOffset, adsBased);
}

void BoosterPickupScene::ActivateOnUser(const Boosters::BoosterBaseData& booster) {
    // The world is looked up on every call rather than stored, so a missing world or tracking
    // system simply ends in the return below.
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    auto* tracking = world ? world->GetExistingSystem<Boosters::Systems::BoosterTrackingSystem>() : nullptr;
    if (!_user || !tracking || _user->Entity().IsNull()) return;
    tracking->GenerateUserActivationRequest(_user->Entity(), booster.Id(), false);
}

} // namespace App
