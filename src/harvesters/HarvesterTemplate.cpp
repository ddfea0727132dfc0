/*
 * Assembles a complete harvester, the user's or a rival's, out of a design and its shared assets.
 * Build creates the root switched off, hangs the child objects under it, adds the components and
 * then wires them to each other, mostly through one settings struct passed to the machine. Only
 * after that is the root switched on, so the order of creating, wiring and activating has to be
 * kept. Both kinds share this path; the user's gets an extra component, an extra entity component
 * type and an extra supplier.
 */
#include "harvesters/HarvesterTemplate.h"

#include "engine/ecs/ComponentTraits.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/DebrisBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterExplosion.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/HarvesterTemplateAssets.h"
#include "harvesters/HarvesterTemplates.h"
#include "harvesters/PlayerHarvester.h"
#include "harvesters/ReelTemplate.h"
#include "harvesters/StatModifiers.h"
#include "harvesters/Steerer.h"
#include "harvesters/components/ControlledByUser.h"
#include "world/EntityContainer.h"
#include "world/hybrid_transformations/Position.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Harvesters {

namespace {

using A = HarvesterTemplateAssets;
using Engine::SceneObject;

// Builds Explosion with a Parts child, and under Parts the epicenter and one debris object per
// position in the design. Those positions are therefore relative to Parts, which is also what
// m_Root points at.
HarvesterExplosion& BuildExplosion(Engine::Scene& scene, SceneObject& root, const A& s) {
    const HarvesterDesign::Explosion& d = s.Design.Wreck;
    SceneObject& obj = A::Child(scene, "Explosion", root);
    SceneObject& parts = A::Child(scene, "Parts", obj);
    SceneObject& epicenter = A::Child(scene, "Epicenter", parts, d.Epicenter);
    auto& explosion = obj.AddComponent<HarvesterExplosion>();
    explosion.m_Root = &parts.GetTransform();
    explosion.m_Epicenter = &epicenter.GetTransform();
    for (const glm::vec3& at : d.Parts) {
        SceneObject& part = A::Child(scene, "Part", parts, at);
        A::AddModel(part, *s.Debris);
        auto& body = part.AddComponent<Engine::Physics::DebrisBody>();
        // The mass is per part, not shared out: 6 parts of mass 2 weigh 12 together.
        body.Mass = d.PartMass;
        explosion.m_PartList.push_back(&body);
    }
    return explosion;
}

} // namespace

SceneObject& HarvesterTemplate::Build(Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent,
                                      const A& s) {
    const HarvesterDesign::Body& d = s.Design.Harvester;
    const HarvesterDesign::Layers& layers = s.Design.PhysicsLayers;
    // A record without the flag builds a rival.
    const bool user = record.value("user", false);
    SceneObject& root = scene.CreateObject(
        user ? HarvesterTemplates::UserHarvester : HarvesterTemplates::RivalHarvester, parent);
    // Built switched off, so every behaviour wakes up configured.
    root.SetActive(false);

    SceneObject& skin = A::Child(scene, "Skin", root);
    // The scale sits on the Skin child alone, so the scan points, trail anchor and collider under
    // the root keep the design's own measures.
    skin.GetTransform().SetLocalScale(glm::vec3(d.ModelScale));
    Engine::MeshRenderer& bodyRenderer = A::AddModel(skin, *s.Body);
    SceneObject& anchor = A::Child(scene, "TrailAnchor", root, d.TrailAnchor);

    SceneObject& scanRoot = A::Child(scene, "ScanRoot", root);
    // Puts the four scan points on the body's edge, with +z as forward and +x as right. A radius
    // of 0.5 gives (-0.5, 0, 0) for the left point and (0, 0, 0.5) for the front one.
    const float r = d.BodyRadius;
    SceneObject& lft = A::Child(scene, "LftScanPoint", scanRoot, {-r, 0.0f, 0.0f});
    SceneObject& fwd = A::Child(scene, "FwdScanPoint", scanRoot, {0.0f, 0.0f, r});
    SceneObject& rht = A::Child(scene, "RhtScanPoint", scanRoot, {r, 0.0f, 0.0f});
    SceneObject& bck = A::Child(scene, "BckScanPoint", scanRoot, {0.0f, 0.0f, -r});
    SceneObject& spawnMarker = A::Child(scene, "SpawnCollider", root);
    spawnMarker.SetActive(false);

    HarvesterReel& reel = ReelTemplate::Build(scene, root, s);
    HarvesterExplosion& explosion = BuildExplosion(scene, root, s);

    auto& steerer = root.AddComponent<Steerer>();
    auto& machine = root.AddComponent<HarvesterMachine>();
    auto& stats = root.AddComponent<StatModifiers>();
    // Null for a rival; the later wiring tests this pointer instead of the flag.
    PlayerHarvester* player = user ? &root.AddComponent<PlayerHarvester>() : nullptr;
    auto& collider = root.AddComponent<Engine::Physics::CircleCollider>(d.ColliderRadius);
    collider.SetTrigger(true);
    collider.SetBodyKind(Engine::Physics::BodyKind::Dynamic);
    collider.SetLayer(layers.Harvester);
    // Names only harvesters and trucks. The wall and obstacle masks go to the machine separately,
    // in the settings below.
    collider.SetMask(Engine::Physics::MaskOf(layers.Harvester) | Engine::Physics::MaskOf(layers.Truck));
    collider.SetListener(&machine);
    // Off until the harvester runs.
    collider.SetEnabled(false);
    // The list must be complete before the container is created, because the container receives
    // both the list and a hash computed from it. The user's type makes the two kinds of harvester
    // differ in their component set.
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

    // Collects pointers to the objects just built and to the shared assets. A new part the machine
    // needs must be added here before Configure is called.
    HarvesterMachineSettings settings;
    settings.Steerer = &steerer;
    settings.EntityContainer = &container;
    settings.Collider = &collider;
    settings.Reel = &reel;
    settings.ExplosionModel = &explosion;
    settings.SpawnCollider = &spawnMarker;
    settings.SkinRenderer = &bodyRenderer;
    settings.Models = s.Models;
    settings.SkinObject = &skin;
    settings.TrailAnchor = &anchor.GetTransform();
    // Borrowed from the assets, which own these materials and so must outlive every harvester
    // built from them. The factories in HarvesterTemplates hold the assets through a shared_ptr.
    settings.TransparentColorMaterial = s.BodyTransparentColor.get();
    settings.TransparentMaterial = s.BodyTransparent.get();
    // -1 when the design names no colour slot.
    settings.ColorSlot = s.BodyColorSlot;
    settings.DefaultLook = d.DefaultLook;
    // The trucks are passed as template names, not objects; Build itself creates none.
    settings.TruckTemplate = HarvesterTemplates::Truck;
    settings.TruckModelTemplate = HarvesterTemplates::TruckModel;
    settings.FirstTrailOffset = d.FirstTrailOffset;
    settings.TrailEndPredictionDist = d.TrailEndPredictionDist;
    settings.ExtraTrailLength = d.ExtraTrailLength;
    settings.Speed = d.Speed;
    // The same radius that placed the scan points above; the two must stay equal for the scan to
    // match the points.
    settings.Scan._bodyRadius = d.BodyRadius;
    settings.Scan._wallsScanRadius = d.WallsScanRadius;
    settings.Scan._maxScanDistance = d.MaxScanDistance;
    settings.Scan.Root = &scanRoot.GetTransform();
    settings.Scan.LftScanPoint = &lft.GetTransform();
    settings.Scan.FwdScanPoint = &fwd.GetTransform();
    settings.Scan.RhtScanPoint = &rht.GetTransform();
    settings.Scan.BckScanPoint = &bck.GetTransform();
    settings.ObstacleMask = layers.Obstacles;
    settings.WallMask = layers.Walls;
    settings.ReviveRayTestDist = d.ReviveRayTestDist;
    settings.LeftOverSheafSpreadDistance = d.LeftOverSheafSpreadDistance;
    settings.ReviveInvincibilityDuration = d.ReviveInvincibilityDuration;
    // Has to happen while the root is still off, as do the assignments after it, so that waking
    // components find their references filled in.
    machine.Configure(settings);
    stats._harvester = &machine;
    stats._entityContainer = &container;
    if (player) player->_entityContainer = &container;

    root.SetActive(true);
    // The reel waits stopped and hidden until the harvester runs.
    reel.StopReel(true);
    // Gives the harvester a look from the start; SetupMachine later replaces it with the one in
    // the player's record.
    machine.SetDefaultSkin();
    return root;
}

} // namespace Harvesters
