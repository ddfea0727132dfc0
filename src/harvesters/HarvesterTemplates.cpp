#include "harvesters/HarvesterTemplates.h"

#include "detection/BoosterUser.h"
#include "detection/Box2DDetectionPoints.h"
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionHit2D.h"
#include "detection/HarvestCollector.h"
#include "detection/HarvestableDetector_Tag.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/DebrisBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterExplosion.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/PlayerHarvester.h"
#include "harvesters/StatModifiers.h"
#include "harvesters/Steerer.h"
#include "harvesters/TruckTrail.h"
#include "harvesters/TruckTrailModel.h"
#include "harvesters/components/ControlledByUser.h"
#include "util/ABTweener.h"
#include "world/EntityContainer.h"
#include "world/hybrid_transformations/Position.h"

#include <memory>
#include <vector>

namespace Harvesters {

namespace {

using Engine::SceneObject;
using Engine::Transform;

// What every object built from one design shares: the design itself, its
// models, and the see-through twins of their tinted materials.
struct Shared {
    HarvesterDesign Design;
    const Engine::ModelLibrary* Models = nullptr;
    const Engine::Model* Body = nullptr;
    const Engine::Model* ReelModel = nullptr;
    const Engine::Model* Debris = nullptr;
    const Engine::Model* TruckBody = nullptr;
    int BodyColorSlot = -1;
    int TruckColorSlot = -1;
    std::unique_ptr<Engine::Material> BodyTransparentColor, BodyTransparent;
    std::unique_ptr<Engine::Material> TruckTransparentColor, TruckTransparent;
    std::unique_ptr<Engine::Material> ReelTransparent;
};

const Engine::Model& RequireModel(const Engine::ModelLibrary& models, const std::string& name,
                                  const char* what) {
    const Engine::Model* m = models.Find(name);
    if (!m)
        throw Engine::TemplateError(std::string("harvester design: ") + what + " names no model \"" + name +
                                    "\"");
    return *m;
}

int SlotOf(const Engine::Model& model, const std::string& slot, const char* what) {
    if (slot.empty()) return -1;
    const int index = model.SlotIndex(slot);
    if (index < 0)
        throw Engine::TemplateError(std::string("harvester design: ") + what + " colour slot \"" + slot +
                                    "\" is not a slot of model \"" + model.Name() + "\"");
    return index;
}

std::unique_ptr<Engine::Material> TransparentOf(const Engine::Model& model, int slot) {
    return model.DefaultMaterial(slot < 0 ? 0 : slot).CreateVariant(Engine::BlendMode::Transparent);
}

SceneObject& Child(Engine::Scene& scene, const char* name, SceneObject& parent,
                   const glm::vec3& position = {}) {
    SceneObject& child = scene.CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition(position);
    return child;
}

Engine::MeshRenderer& AddModel(SceneObject& obj, const Engine::Model& model) {
    auto& renderer = obj.AddComponent<Engine::MeshRenderer>();
    renderer.SetModel(model);
    return renderer;
}

std::vector<std::uint64_t> Hashes(std::initializer_list<std::uint64_t> hashes) {
    return hashes;
}

HarvesterReel& BuildReel(Engine::Scene& scene, SceneObject& root, const Shared& s) {
    const HarvesterDesign::Reel& d = s.Design.HarvesterReel;
    SceneObject& reelObj = Child(scene, "Reel", root, d.Position);
    SceneObject& element = Child(scene, "ReelElement", reelObj);
    Engine::MeshRenderer& renderer = AddModel(element, *s.ReelModel);

    // The cutting area scales with the reel element, so each level's reel cuts its own width.
    SceneObject& collector = Child(scene, "Collector", element, d.CollectorBoxPosition);
    SceneObject& box = Child(scene, "Box", collector);
    box.GetTransform().SetLocalScale(d.CollectorBoxSize);
    auto& points = collector.AddComponent<Detection::Box2DDetectionPoints>();
    points._detectionPoints = {&box.GetTransform()};
    points._isStatic = false;
    auto& harvestCollector = collector.AddComponent<HarvestResources::HarvestCollector>();
    // The reel is the harvester's head: what it drives over, crop or booster pick-up, it collects.
    const std::vector<std::uint64_t> detector =
        Hashes({ECS::StableHashOf<Detection::Components::HarvestableDetector_Tag>(),
                ECS::StableHashOf<Detection::Components::DetectionBox2DData>(),
                ECS::StableHashOf<Detection::Components::DetectionHit2D>(),
                ECS::StableHashOf<Detection::Components::BoosterUser>()});
    auto& container = collector.AddComponent<EntitiesExt::EntityContainer>(
        detector, EntitiesExt::EntityContainer::HashOfSet(detector));
    points._entityContainer = &container;
    harvestCollector._entityContainer = &container;
    container.AddSupplier(&points);
    container.AddSupplier(&harvestCollector);

    auto& hide = reelObj.AddComponent<Util::ABTweener>();
    hide.Target = &reelObj.GetTransform();
    auto& reel = reelObj.AddComponent<HarvesterReel>();
    reel._reelElements = {&element.GetTransform()};
    for (const HarvesterDesign::ReelElement& level : d.Levels)
        reel._dataPerLevel.push_back({{{level.Position, level.Scale}}});
    reel._animDuration = d.AnimDuration;
    reel._transparentMat = s.ReelTransparent.get();
    reel._harvestCollector = &harvestCollector;
    reel._renderers = {&renderer};
    reel._hideScaleTweener = &hide;
    return reel;
}

HarvesterExplosion& BuildExplosion(Engine::Scene& scene, SceneObject& root, const Shared& s) {
    const HarvesterDesign::Explosion& d = s.Design.Wreck;
    SceneObject& obj = Child(scene, "Explosion", root);
    SceneObject& parts = Child(scene, "Parts", obj);
    SceneObject& epicenter = Child(scene, "Epicenter", parts, d.Epicenter);
    auto& explosion = obj.AddComponent<HarvesterExplosion>();
    explosion.m_Root = &parts.GetTransform();
    explosion.m_Epicenter = &epicenter.GetTransform();
    for (const glm::vec3& at : d.Parts) {
        SceneObject& part = Child(scene, "Part", parts, at);
        AddModel(part, *s.Debris);
        auto& body = part.AddComponent<Engine::Physics::DebrisBody>();
        body.Mass = d.PartMass;
        explosion.m_PartList.push_back(&body);
    }
    return explosion;
}

SceneObject& BuildHarvester(Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent,
                            const Shared& s) {
    const HarvesterDesign::Body& d = s.Design.Harvester;
    const HarvesterDesign::Layers& layers = s.Design.PhysicsLayers;
    const bool user = record.value("user", false);
    SceneObject& root = scene.CreateObject(
        user ? HarvesterTemplates::UserHarvester : HarvesterTemplates::RivalHarvester, parent);
    // Built switched off, so every behaviour wakes up with its fields in place.
    root.SetActive(false);

    SceneObject& skin = Child(scene, "Skin", root);
    skin.GetTransform().SetLocalScale(glm::vec3(d.ModelScale));
    Engine::MeshRenderer& bodyRenderer = AddModel(skin, *s.Body);
    SceneObject& anchor = Child(scene, "TrailAnchor", root, d.TrailAnchor);

    SceneObject& scanRoot = Child(scene, "ScanRoot", root);
    const float r = d.BodyRadius;
    SceneObject& lft = Child(scene, "LftScanPoint", scanRoot, {-r, 0.0f, 0.0f});
    SceneObject& fwd = Child(scene, "FwdScanPoint", scanRoot, {0.0f, 0.0f, r});
    SceneObject& rht = Child(scene, "RhtScanPoint", scanRoot, {r, 0.0f, 0.0f});
    SceneObject& bck = Child(scene, "BckScanPoint", scanRoot, {0.0f, 0.0f, -r});
    SceneObject& spawnMarker = Child(scene, "SpawnCollider", root);
    spawnMarker.SetActive(false);

    HarvesterReel& reel = BuildReel(scene, root, s);
    HarvesterExplosion& explosion = BuildExplosion(scene, root, s);

    auto& steerer = root.AddComponent<Steerer>();
    auto& machine = root.AddComponent<HarvesterMachine>();
    auto& stats = root.AddComponent<StatModifiers>();
    PlayerHarvester* player = user ? &root.AddComponent<PlayerHarvester>() : nullptr;
    auto& collider = root.AddComponent<Engine::Physics::CircleCollider>(d.ColliderRadius);
    collider.SetTrigger(true);
    collider.SetBodyKind(Engine::Physics::BodyKind::Dynamic);
    collider.SetLayer(layers.Harvester);
    collider.SetMask(Engine::Physics::MaskOf(layers.Harvester) | Engine::Physics::MaskOf(layers.Truck));
    collider.SetListener(&machine);
    // Off until the harvester runs.
    collider.SetEnabled(false);
    std::vector<std::uint64_t> components{ECS::StableHashOf<HybridTransformations::Position>()};
    if (user) components.push_back(ECS::StableHashOf<ControlledByUser>());
    auto& container = root.AddComponent<EntitiesExt::EntityContainer>(
        components, EntitiesExt::EntityContainer::HashOfSet(components));
    container.AddSupplier(&machine);
    if (player) container.AddSupplier(player);

    steerer.m_Harvester = &machine;
    steerer._entityContainer = &container;
    steerer._transform = &root.GetTransform();
    steerer._extraTurningSpeed = d.ExtraTurningSpeed;
    // Every course is allowed until the first frame looks at the walls.
    steerer.m_MinAllowedCourse = 0.0f;
    steerer._maxAllowedCourse = 360.0f;

    machine.m_ExplosionModel = &explosion;
    machine._speed = d.Speed;
    machine.truckTrailPrefab = HarvesterTemplates::Truck;
    machine._truckTrailDefaultModel = HarvesterTemplates::TruckModel;
    machine.m_Collider = &collider;
    machine.m_ObstacleMask = layers.Obstacles;
    machine.m_ScanData._bodyRadius = d.BodyRadius;
    machine.m_ScanData._wallsScanRadius = d.WallsScanRadius;
    machine.m_ScanData._maxScanDistance = d.MaxScanDistance;
    machine.m_ScanData.Root = &scanRoot.GetTransform();
    machine.m_ScanData.LftScanPoint = &lft.GetTransform();
    machine.m_ScanData.FwdScanPoint = &fwd.GetTransform();
    machine.m_ScanData.RhtScanPoint = &rht.GetTransform();
    machine.m_ScanData.BckScanPoint = &bck.GetTransform();
    machine.m_ScanData.OnValidate();
    machine.m_Steerer = &steerer;
    machine.m_SpawnCollider = &spawnMarker;
    machine._leftOverSheafSpreadDistance = d.LeftOverSheafSpreadDistance;
    machine._reviveInvincibilityDuration = d.ReviveInvincibilityDuration;
    machine._firstTrailOffset = d.FirstTrailOffset;
    machine._trailEndPredictionDist = d.TrailEndPredictionDist;
    machine._extraTrailLength = d.ExtraTrailLength;
    machine._reviveRayTestDist = d.ReviveRayTestDist;
    machine._wallMask = layers.Walls;
    machine._harvesterReel = &reel;
    machine._entityContainer = &container;
    machine._defaultLook = d.DefaultLook;
    machine._skinRenderer = &bodyRenderer;
    machine._models = s.Models;
    machine._transparentMat = s.BodyTransparent.get();
    machine._transparentColorMat = s.BodyTransparentColor.get();
    machine._colorSlot = s.BodyColorSlot;
    machine.AddRenderer(bodyRenderer, true);
    machine.SetSkinObject(&skin, &anchor.GetTransform());
    stats._harvester = &machine;
    stats._entityContainer = &container;
    if (player) player->_entityContainer = &container;

    root.SetActive(true);
    // The reel waits stopped and hidden until the harvester runs.
    reel.StopReel(true);
    machine.SetDefaultSkin();
    return root;
}

SceneObject& BuildTruck(Engine::Scene& scene, SceneObject* parent, const Shared& s) {
    const HarvesterDesign::Truck& d = s.Design.TruckPart;
    SceneObject& root = scene.CreateObject(HarvesterTemplates::Truck, parent);
    root.SetActive(false);
    SceneObject& anim = Child(scene, "Anim", root);
    auto& shrink = root.AddComponent<Util::ABTweener>();
    shrink.Target = &anim.GetTransform();
    shrink.DurationToA = d.ShrinkDuration;
    auto& collider = root.AddComponent<Engine::Physics::BoxCollider>(d.ColliderSize);
    collider.SetBodyKind(Engine::Physics::BodyKind::Kinematic);
    collider.SetLayer(s.Design.PhysicsLayers.Truck);
    // Trucks hear nothing themselves: the harvester touching one decides.
    collider.SetMask(Engine::Physics::NoLayers);
    auto& truck = root.AddComponent<TruckTrail>();
    truck._truckCollider = &collider;
    truck._animTransform = &anim.GetTransform();
    truck.m_AnimData = {d.PunchDuration, d.PunchElasticity, d.PunchToScale};
    truck._scaleCurve = d.ScaleCurve;
    truck._scaleDuration = d.ScaleDuration;
    truck._delayedDecommissionTweener = &shrink;
    truck._truckLength = d.Length;
    truck._transparentMat = s.TruckTransparent.get();
    truck._transparentColorMat = s.TruckTransparentColor.get();
    root.SetActive(true);
    return root;
}

SceneObject& BuildTruckModel(Engine::Scene& scene, SceneObject* parent, const Shared& s) {
    const HarvesterDesign::TruckModel& d = s.Design.TruckBody;
    SceneObject& root = scene.CreateObject(HarvesterTemplates::TruckModel, parent);
    root.SetActive(false);
    SceneObject& body = Child(scene, "Body", root);
    body.GetTransform().SetLocalScale(glm::vec3(d.ModelScale));
    Engine::MeshRenderer& renderer = AddModel(body, *s.TruckBody);
    auto& scale = root.AddComponent<Util::ABTweener>();
    scale.Target = &root.GetTransform();
    auto& model = root.AddComponent<TruckTrailModel>();
    model._offset = d.Offset;
    model._initialVerticalOffset = d.InitialVerticalOffset;
    model._verticalOffsetPerPoint = d.VerticalOffsetPerPoint;
    const std::vector<glm::vec3> points =
        d.PropPoints.empty() ? std::vector<glm::vec3>{glm::vec3(0.0f)} : d.PropPoints;
    for (const glm::vec3& at : points)
        model._propPoints.push_back(&Child(scene, "PropPoint", root, at).GetTransform());
    model._renderersToColor = {&renderer};
    model._colorSlot = s.TruckColorSlot;
    model._scaleTweneer = &scale;
    model.AddRenderer(renderer, true);
    root.SetActive(true);
    return root;
}

} // namespace

void HarvesterTemplates::Register(Engine::TemplateRegistry& templates, const Engine::ModelLibrary& models,
                                  HarvesterDesign design) {
    auto s = std::make_shared<Shared>();
    s->Design = std::move(design);
    s->Models = &models;
    s->Body = &RequireModel(models, s->Design.Harvester.Model, "harvester.model");
    s->ReelModel = &RequireModel(models, s->Design.HarvesterReel.Model, "reel.model");
    s->Debris = &RequireModel(models, s->Design.Wreck.Model, "explosion.model");
    s->TruckBody = &RequireModel(models, s->Design.TruckBody.Model, "truckModel.model");
    s->BodyColorSlot = SlotOf(*s->Body, s->Design.Harvester.ColorSlot, "harvester");
    s->TruckColorSlot = SlotOf(*s->TruckBody, s->Design.TruckBody.ColorSlot, "truckModel");
    s->BodyTransparentColor = TransparentOf(*s->Body, s->BodyColorSlot);
    s->BodyTransparent = TransparentOf(*s->Body, -1);
    s->TruckTransparentColor = TransparentOf(*s->TruckBody, s->TruckColorSlot);
    s->TruckTransparent = TransparentOf(*s->TruckBody, -1);
    s->ReelTransparent = TransparentOf(*s->ReelModel, -1);

    templates.RegisterFactory(
        HarvesterKind,
        [s](Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent) -> SceneObject& {
            return BuildHarvester(scene, record, parent, *s);
        });
    templates.RegisterFactory(
        TruckKind, [s](Engine::Scene& scene, const nlohmann::json&, SceneObject* parent) -> SceneObject& {
            return BuildTruck(scene, parent, *s);
        });
    templates.RegisterFactory(
        TruckModelKind,
        [s](Engine::Scene& scene, const nlohmann::json&, SceneObject* parent) -> SceneObject& {
            return BuildTruckModel(scene, parent, *s);
        });
    templates.DefineTemplate(UserHarvester, HarvesterKind, {{"user", true}});
    templates.DefineTemplate(RivalHarvester, HarvesterKind, {{"user", false}});
    templates.DefineTemplate(Truck, TruckKind);
    templates.DefineTemplate(TruckModel, TruckModelKind);
    for (const auto& [name, record] : s->Design.CargoProps.items())
        if (!templates.Has(name)) templates.DefineTemplate(name, "Prop", record);
}

} // namespace Harvesters
