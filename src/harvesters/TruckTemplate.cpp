/*
 * Assembles the two object trees a trail is made of, the truck and the body model that rides on
 * it, from the design values and materials in the shared assets. Both builds create an inactive
 * root, add children and components, pass them to the behaviour in one Configure call and only
 * then activate the root. The trees stay separate here; TruckTrail joins them later by attaching a
 * model under its animated child.
 */
#include "harvesters/TruckTemplate.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterTemplateAssets.h"
#include "harvesters/HarvesterTemplates.h"
#include "harvesters/TruckTrail.h"
#include "harvesters/TruckTrailModel.h"
#include "util/ABTweener.h"

#include <string>
#include <vector>

namespace Harvesters {

// The scaling work is kept on the Anim child: the shrink tweener and the grow and punch animations
// all get its transform. The collider sits on the root, so it keeps its size while the truck
// visibly grows or punches.
Engine::SceneObject& TruckTemplate::BuildTruck(Engine::Scene& scene, Engine::SceneObject* parent,
                                               const HarvesterTemplateAssets& s) {
    const HarvesterDesign::Truck& d = s.Design.TruckPart;
    Engine::SceneObject& root = scene.CreateObject(HarvesterTemplates::Truck, parent);
    // Inactive until everything is set, because Configure has to run before the object first
    // wakes.
    root.SetActive(false);
    Engine::SceneObject& anim = HarvesterTemplateAssets::Child(scene, "Anim", root);
    auto& shrink = root.AddComponent<Util::ABTweener>();
    shrink.Target = &anim.GetTransform();
    shrink.DurationToA = d.ShrinkDuration;
    auto& collider = root.AddComponent<Engine::Physics::BoxCollider>(d.ColliderSize);
    // Kinematic, since the truck is placed by SetPos along the path and not by forces.
    collider.SetBodyKind(Engine::Physics::BodyKind::Kinematic);
    collider.SetLayer(s.Design.PhysicsLayers.Truck);
    // Trucks hear nothing themselves: the harvester touching one decides.
    collider.SetMask(Engine::Physics::NoLayers);
    auto& truck = root.AddComponent<TruckTrail>();
    TruckTrail::Settings settings;
    settings.TruckCollider = &collider;
    settings.AnimTransform = &anim.GetTransform();
    // Filled by position: Duration, Elasticity, ToScale. All three are floats, so a changed order
    // would still compile.
    settings.AnimData = {d.PunchDuration, d.PunchElasticity, d.PunchToScale};
    settings.ScaleCurve = d.ScaleCurve;
    settings.ScaleDuration = d.ScaleDuration;
    settings.DelayedDecommissionTweener = &shrink;
    settings.TruckLength = d.Length;
    settings.TransparentMat = s.TruckTransparent.get();
    settings.TransparentColorMat = s.TruckTransparentColor.get();
    truck.Configure(settings);
    root.SetActive(true);
    return root;
}

Engine::SceneObject& TruckTemplate::BuildTruckModel(Engine::Scene& scene, const nlohmann::json& record,
                                                    Engine::SceneObject* parent,
                                                    const HarvesterTemplateAssets& s) {
    using A = HarvesterTemplateAssets;
    const HarvesterDesign::TruckModel& d = s.Design.TruckBody;
    // A skin's truck names its own model; it sits, scales and carries its cargo as the design's does.
    const Engine::Model* mesh = s.TruckBody;
    // The shared slot holds for the design's own model. A model named by the record may order its
    // slots differently, so there the index is looked up again by the slot's name, and a missing
    // slot throws rather than tinting the wrong one.
    int colorSlot = s.TruckColorSlot;
    if (const auto it = record.find("model"); it != record.end()) {
        const std::string name = it->is_string() ? it->get<std::string>() : std::string();
        mesh = s.Models->Find(name);
        if (!mesh)
            throw Engine::TemplateError("truck body template: \"model\" names no model \"" + name + "\"");
        if (!d.ColorSlot.empty()) {
            colorSlot = mesh->SlotIndex(d.ColorSlot);
            if (colorSlot < 0)
                throw Engine::TemplateError("truck body template: model \"" + name +
                                            "\" has no colour slot \"" + d.ColorSlot + "\"");
        }
    }
    Engine::SceneObject& root = scene.CreateObject(HarvesterTemplates::TruckModel, parent);
    root.SetActive(false);
    Engine::SceneObject& body = A::Child(scene, "Body", root);
    // Only Body is scaled. The prop points are its siblings under the root, so their positions do
    // not change with ModelScale.
    body.GetTransform().SetLocalScale(glm::vec3(d.ModelScale));
    Engine::MeshRenderer& renderer = A::AddModel(body, *mesh);
    auto& scale = root.AddComponent<Util::ABTweener>();
    // The root is the target, so body and cargo shrink and grow together.
    scale.Target = &root.GetTransform();
    auto& model = root.AddComponent<TruckTrailModel>();
    TruckTrailModel::Settings settings;
    settings.Offset = d.Offset;
    settings.InitialVerticalOffset = d.InitialVerticalOffset;
    settings.VerticalOffsetPerPoint = d.VerticalOffsetPerPoint;
    // A design without prop points gets one at the model's origin, so there is still a place for
    // cargo.
    const std::vector<glm::vec3> points =
        d.PropPoints.empty() ? std::vector<glm::vec3>{glm::vec3(0.0f)} : d.PropPoints;
    for (const glm::vec3& at : points)
        settings.PropPoints.push_back(&A::Child(scene, "PropPoint", root, at).GetTransform());
    settings.RenderersToColor = {&renderer};
    settings.ColorSlot = colorSlot;
    // The flag marks the body as tinted, so it takes the transparent colour material when the
    // truck fades.
    settings.SwappedRenderers = {{&renderer, true}};
    settings.ScaleTweener = &scale;
    model.Configure(settings);
    root.SetActive(true);
    return root;
}

} // namespace Harvesters
