#include "app/MatchScene.h"

#include "ai/TreeLibrary.h"
#include "ai/TreeTicker.h"
#include "app/BoosterPickupScene.h"
#include "app/BoosterScene.h"
#include "app/SceneAssets.h"
#include "boosters/BoosterContent.h"
#include "boosters/BoosterReactions.h"
#include "boosters/BoosterTemplates.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "detection/Sheaf.h"
#include "detection/SheafManager.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "field/VisibilitySystem.h"
#include "harvesters/AIPlayersManager.h"
#include "harvesters/GameInput.h"
#include "harvesters/GamePlayControl.h"
#include "harvesters/HarvesterComponents.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterObjSystem.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/HarvesterTemplates.h"
#include "harvesters/JoystickUI.h"
#include "harvesters/MovementDirectionArrow.h"
#include "harvesters/Steerer.h"
#include "presentation/CameraController.h"
#include "presentation/EngineSound.h"
#include "presentation/HarvesterEffects.h"
#include "presentation/SkinCamera.h"
#include "presentation/UICamera.h"
#include "progress/GameContent.h"
#include "progress/LevelData.h"
#include "progress/PlantData.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinSystem.h"
#include "progress/SkinTemplates.h"

#include <algorithm>

namespace App {

namespace {

// The model every sheaf is drawn with until plant kinds name their own.
constexpr const char* SheafModel = "sheaf";

Engine::SceneObject& CameraObject(Engine::Scene& scene, Engine::ObjectId id, const char* name) {
    if (Engine::SceneObject* existing = scene.Resolve(id)) return *existing;
    Engine::SceneObject& obj = scene.CreateObject(name);
    obj.AddComponent<Engine::CameraComponent>();
    return obj;
}

} // namespace

MatchScene::MatchScene(const std::filesystem::path& assetsDir, Progress::GameContent& content,
                       const Engine::ModelLibrary& models)
    : _content(content), _models(models), _assetsDir(assetsDir),
      _design(Harvesters::HarvesterDesign::Load((assetsDir / HarvesterDesignFile).string())),
      _names(Harvesters::PlayerNames::LoadFile(assetsDir / Harvesters::PlayerNames::DefaultFile)),
      _trees(AI::TreeLibrary::LoadFile(assetsDir / AI::TreeLibrary::RivalTreeFile)),
      _cameraSettings(
          Presentation::CameraSettings::LoadFile(assetsDir / Presentation::CameraSettings::DefaultFile)) {
    CheckSkinModels();
}

void MatchScene::CheckSkinModels() const {
    // A harvester wearing a skin tints the slot its template tints: every body model has it at the same
    // place.
    const std::string& slot = _design.Harvester.ColorSlot;
    const Engine::Model* body = _models.Find(_design.Harvester.Model);
    const int slotIndex = body && !slot.empty() ? body->SlotIndex(slot) : -1;
    using Use = Progress::SkinGroupList::ModelUse;
    _content.Skins.CheckModels([&](const std::string& name, Use use) -> std::string {
        const Engine::Model* model = _models.Find(name);
        if (!model) return "no such model in " + std::string(SceneAssets::ModelsFolder);
        // A truck body is tinted on the slot the design's truck tints, wherever the model has it.
        const std::string& truckSlot = _design.TruckBody.ColorSlot;
        if (use == Use::Truck)
            return truckSlot.empty() || model->SlotIndex(truckSlot) >= 0
                       ? std::string()
                       : "it has no colour slot \"" + truckSlot + "\" (the trucks' tint)";
        if (use != Use::Body || slotIndex < 0 || model->SlotIndex(slot) == slotIndex) return {};
        return "its colour slot \"" + slot + "\" must be slot " + std::to_string(slotIndex) + ", as in \"" +
               _design.Harvester.Model + "\"";
    });
}

MatchScene::~MatchScene() = default;

void MatchScene::Build(Engine::Scene& scene, const Core::GameFlow& flow, Cameras cameras) {
    Harvesters::HarvesterObjSystem::Init();
    Harvesters::RegisterHarvesterComponents();

    // Templates: harvesters and trucks, one sheaf template per plant kind, the thinking rival.
    Engine::TemplateRegistry& templates = scene.Templates();
    Harvesters::HarvesterTemplates::Register(templates, _models, _design);
    // Truck bodies: every skin's, and the one a truck multiplier puts on.
    for (const Progress::SkinGroup& group : _content.Skins.AllGroups())
        for (const Progress::SkinData& skin : group.AllSkins())
            Harvesters::HarvesterTemplates::DefineTruckModel(templates, skin.TruckModel());
    if (_boosters) Boosters::BoosterTemplates::DefineTruckBodies(templates, _boosters->Catalogue());
    if (!templates.HasFactory(HarvestResources::Sheaf::TemplateKind))
        HarvestResources::Sheaf::RegisterTemplateKind(templates, &_models);
    for (const Progress::PlantData& plant : _content.Plants)
        if (!plant.SheafPrefab().empty() && !templates.Has(plant.SheafPrefab()))
            templates.DefineTemplate(plant.SheafPrefab(), HarvestResources::Sheaf::TemplateKind,
                                     nlohmann::json{{"model", SheafModel}});
    // Boosters: their templates and pools, and every harvester's BoosterReactions.
    // Rivals wear their effects under their booster reactions.
    if (!templates.Has(EffectsRival))
        templates.Register(EffectsRival,
                           [this](Engine::Scene& s, const nlohmann::json&,
                                  Engine::SceneObject* parent) -> Engine::SceneObject& {
                               Engine::SceneObject& rival =
                                   s.Instantiate(Harvesters::HarvesterTemplates::RivalHarvester, parent);
                               Presentation::HarvesterEffects::Equip(rival, _content, &_models);
                               return rival;
                           });
    BoosterScene::RegisterEquippedRival(templates, EffectsRival, _engineLoop);
    if (_boosters) {
        int maxRivals = 0;
        for (const Progress::LevelData& level : _content.Levels.Levels())
            maxRivals = std::max(maxRivals, level.BotsCount());
        BoosterScene::Build(scene, _models, _assetsDir, *_boosters, static_cast<std::size_t>(maxRivals) + 1,
                            _subscriptions, &_content.Effects);
    }
    _trees->RegisterRivalTemplate(templates, ThinkingRival, BoosterScene::EquippedRival);

    // The skins: templates to show them on their own, and the system that keeps the user's.
    // Shown on their own (the menu harvester, the skin screen's stands) they wear the engine part too.
    Progress::SkinTemplates::Placement skinPlacement;
    skinPlacement.ModelScale = _design.Harvester.ModelScale;
    skinPlacement.TrailAnchor = _design.Harvester.TrailAnchor;
    skinPlacement.EquipBody = [effects = &_content.Effects, models = &_models](Engine::SceneObject& skin,
                                                                               Engine::MeshRenderer& body) {
        Presentation::HarvesterEffects::EquipEnginePart(skin, body, *effects, models);
    };
    Progress::SkinTemplates::Register(templates, _models, _content.Skins, skinPlacement);
    Engine::SceneObject& skins = scene.CreateObject("SkinSystem");
    skins.SetActive(false);
    auto& skinSystem = skins.AddComponent<Progress::SkinSystem>();
    skinSystem._skinGroups = &_content.Skins;
    skinSystem._levelSettings = &_content.Levels;
    skins.SetActive(true);

    // The sheaves of a match, given back when the match data is reset.
    Engine::SceneObject& sheaves = scene.CreateObject("SheafManager");
    sheaves.AddComponent<HarvestResources::SheafManager>();
    Core::Hub::ResetGameplayData
        .Subscribe([] {
            if (HarvestResources::SheafManager* m = HarvestResources::SheafManager::Instance()) m->Reset();
        })
        .AddTo(_subscriptions);

    // The user's harvester, waiting above the field until a match places it.
    Engine::SceneObject& userObject = scene.Instantiate(Harvesters::HarvesterTemplates::UserHarvester);
    _user = userObject.GetComponent<Harvesters::HarvesterMachine>();
    Boosters::BoosterReactions::Equip(userObject);
    Presentation::EngineSound::Equip(userObject, _engineLoop);
    Presentation::HarvesterEffects::Equip(userObject, _content, &_models);
    _user->MachineTransform().SetPosition(Core::GameManager::MenuParkingPosition());
    if (flow.Manager) flow.Manager->SetPlayer(*_user);
    if (flow.Leaderboard) flow.Leaderboard->SetPlayerReader(Harvesters::HarvesterSpawner::ScoreReader());

    // The arrow subscribes to its harvester's course changes when it wakes: set it up before.
    Engine::SceneObject& arrow = scene.CreateObject("DirectionArrow", &userObject);
    Engine::SceneObject& arrowModel = scene.CreateObject("Model", &arrow);
    arrow.SetActive(false);
    auto& arrowLogic = arrow.AddComponent<Harvesters::MovementDirectionArrow>();
    arrowLogic._harvester = _user;
    arrowLogic._arrowTrm = &arrow.GetTransform();
    arrowLogic._rendererGO = &arrowModel;
    arrow.SetActive(true);

    // The rivals and the roster, set up before they wake.
    Engine::SceneObject& players = scene.CreateObject("Players");
    players.SetActive(false);
    auto& pool = players.AddComponent<Harvesters::AIPlayersManager>();
    pool._prefab = ThinkingRival;
    _spawner = &players.AddComponent<Harvesters::HarvesterSpawner>();
    _spawner->_playerMachine = _user;
    _spawner->_aiManager = &pool;
    _spawner->_playerNames = &_names;
    _spawner->_models = &_models;
    players.SetActive(true);

    // Touch input and steering relative to the camera, and the joystick overlay's logic.
    Engine::SceneObject& controls = scene.CreateObject("Controls");
    controls.SetActive(false);
    auto& input = controls.AddComponent<Harvesters::GameInput>();
    auto& control = controls.AddComponent<Harvesters::GamePlayControl>();
    control.input = &input;
    control.player = _user;
    controls.AddComponent<Harvesters::JoystickUI>();
    controls.SetActive(true);

    // The cameras.
    Engine::SceneObject& game = CameraObject(scene, cameras.Game, "GameCamera");
    game.SetActive(false);
    auto& skin = game.AddComponent<Presentation::SkinCamera>();
    _cameraSettings.ApplyTo(skin);
    _camera = &game.AddComponent<Presentation::CameraController>();
    _cameraSettings.ApplyTo(*_camera);
    _camera->machine = _user;
    _camera->trackedObject = userObject.Id();
    game.SetActive(true);
    // What the game camera sees: sounds and the HUD ask it about harvesters.
    scene.CreateObject("VisibilitySystem")
        .AddComponent<Field::VisibilitySystem>(game.GetComponent<Engine::CameraComponent>());
    Engine::SceneObject& ui = CameraObject(scene, cameras.Interface, "UICamera");
    ui.SetActive(false);
    _cameraSettings.ApplyTo(ui.AddComponent<Presentation::UICamera>());
    ui.SetActive(true);

    // Booster pick-ups face the game camera, which draws them.
    if (_boosters) {
        _pickups = std::make_unique<BoosterPickupScene>(_assetsDir, *_boosters);
        _pickups->Build(scene, &game.GetTransform(), _user);
    }
}

void MatchScene::EnableAutopilot() {
    if (_user == nullptr || _user->Object().GetComponent<AI::TreeTicker>()) return;
    // Turning as a rival turns, so the tree's swerves come out as it expects.
    _user->GetSteerer()._turnsLikeRival = true;
    AI::TreeTicker& ticker = _user->Object().AddComponent<AI::TreeTicker>();
    ticker._behaviorManager = _trees.get();
    ticker.SetBehavior(_trees->CreateTree());
}

} // namespace App
