/*
 * Turns skin records into scene objects. Register hands the template registry three factories that
 * share one Shared record, then defines a template for the harvester and drone model names found
 * in the skin groups. When a factory runs, its builder passes the record to Build, which finds the
 * model, makes a switched-off root with the drawn model beneath it, lets the builder add its own
 * behaviours, and only then switches the root on. Shared also keeps the see-through materials, so
 * objects of the same model use one variant.
 */
#include "progress/SkinTemplates.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "progress/SkinAccessory.h"
#include "progress/SkinGroupList.h"
#include "progress/SkinModel.h"
#include "progress/SkinObject.h"

#include <map>
#include <memory>

namespace Progress {

namespace {

using Engine::SceneObject;

// The see-through twins of the models' materials, made once per model.
struct Shared {
    const Engine::ModelLibrary* Models = nullptr;
    SkinTemplates::Placement Place;
    // Owns the variants, keyed by model name. Skin objects hold plain pointers into it, so it has
    // to live as long as they do; the factories keep it alive through their shared pointer.
    std::map<std::string, std::unique_ptr<Engine::Material>, std::less<>> Transparent;

    // A record without "model" looks up the empty name. A failed lookup throws a TemplateError
    // that quotes the name, so callers always get a real model.
    const Engine::Model& ModelOf(const nlohmann::json& record) const {
        const std::string name = record.value("model", std::string());
        const Engine::Model* model = Models->Find(name);
        if (!model) throw Engine::TemplateError("skin template: \"model\" names no model \"" + name + "\"");
        return *model;
    }
    const Engine::Material* TransparentOf(const Engine::Model& model) {
        // The lookup inserts an empty slot for a new name, and only an empty slot is filled. Ten
        // objects of one model thus cost one variant, made from the model's default material 0.
        auto& slot = Transparent[model.Name()];
        if (!slot) slot = model.DefaultMaterial(0).CreateVariant(Engine::BlendMode::Transparent);
        return slot.get();
    }
};

// A root named after the record's model with the model drawn under it at scale; equip adds the
// behaviours. Built switched off, so they wake with their fields set.
template <class Equip>
SceneObject& Build(Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent, Shared& s,
                   float scale, Equip&& equip) {
    // Resolved before anything is created, so a wrong model name throws without leaving a
    // half-built root in the scene.
    const Engine::Model& model = s.ModelOf(record);
    SceneObject& root = scene.CreateObject(model.Name(), parent);
    root.SetActive(false);
    SceneObject& obj = scene.CreateObject("Model", &root);
    // The scale goes on the child, not the root, so whatever else hangs under the root keeps its
    // own size and offsets.
    obj.GetTransform().SetLocalScale(glm::vec3(scale));
    auto& renderer = obj.AddComponent<Engine::MeshRenderer>();
    renderer.SetModel(model);
    equip(root, model, renderer);
    root.SetActive(true);
    return root;
}

SceneObject& BuildSkinObject(Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent,
                             Shared& s) {
    return Build(scene, record, parent, s, s.Place.ModelScale,
                 [&](SceneObject& root, const Engine::Model& model, Engine::MeshRenderer& renderer) {
                     SceneObject& anchor = scene.CreateObject("TrailAnchor", &root);
                     // The offset is in the root's unscaled space. With ModelScale 2 and an anchor
                     // at z = -3, the anchor stays at -3, while a model point at -3 is drawn at
                     // -6.
                     anchor.GetTransform().SetLocalPosition(s.Place.TrailAnchor);
                     SceneObject& attachment = scene.CreateObject("AccessoryAttachment", &root);
                     auto& skin = root.AddComponent<SkinObject>();
                     skin._renderers = {&renderer};
                     skin._transparentMat = s.TransparentOf(model);
                     skin._trailAnchor = &anchor.GetTransform();
                     skin._accessoryAttachment = &attachment.GetTransform();
                     // "accessory" is optional: without it the name is empty and attaching is
                     // turned off. The templates Register defines carry only "model", so their
                     // objects start that way.
                     skin._skinAccessoryPrefab = record.value("accessory", std::string());
                     skin._canAttachAccessory = !skin._skinAccessoryPrefab.empty();
                     // Runs last, with the SkinObject's fields filled in and the root still off,
                     // so parts added here also wake together with the rest.
                     if (s.Place.EquipBody) s.Place.EquipBody(root, renderer);
                 });
}

SceneObject& BuildSkinAccessory(Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent,
                                Shared& s) {
    return Build(scene, record, parent, s, s.Place.ModelScale,
                 [](SceneObject& root, const Engine::Model&, Engine::MeshRenderer& renderer) {
                     root.AddComponent<SkinAccessory>()._renderers = {&renderer};
                 });
}

// Drawn at scale 1: the placement's ModelScale applies to harvester bodies and accessories, not to
// these models.
SceneObject& BuildSkinModel(Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent,
                            Shared& s) {
    return Build(scene, record, parent, s, 1.0f,
                 [](SceneObject& root, const Engine::Model&, Engine::MeshRenderer&) {
                     root.AddComponent<SkinModel>();
                 });
}

} // namespace

void SkinTemplates::Register(Engine::TemplateRegistry& templates, const Engine::ModelLibrary& models,
                             const SkinGroupList& skins, Placement placement) {
    // The three factories capture this pointer by value, so the record outlives this call and is
    // freed with the last of them.
    auto s = std::make_shared<Shared>();
    s->Models = &models;
    s->Place = placement;
    // One kind stands for all three, as they are registered together. On a later call the earlier
    // factories stay, with the models and placement they were given first; only missing templates
    // are added.
    if (!templates.HasFactory(SkinObjectKind)) {
        templates.RegisterFactory(
            SkinObjectKind,
            [s](Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent) -> SceneObject& {
                return BuildSkinObject(scene, record, parent, *s);
            });
        templates.RegisterFactory(
            SkinAccessoryKind,
            [s](Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent) -> SceneObject& {
                return BuildSkinAccessory(scene, record, parent, *s);
            });
        templates.RegisterFactory(
            SkinModelKind,
            [s](Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent) -> SceneObject& {
                return BuildSkinModel(scene, record, parent, *s);
            });
    }
    for (const SkinGroup& group : skins.AllGroups())
        for (const SkinData& skin : group.AllSkins()) {
            // Skins may share a model, so the first one defines the template and the rest find it
            // there. A drone model named like an existing harvester template likewise keeps the
            // harvester's.
            if (!templates.Has(skin.Prefab()))
                templates.DefineTemplate(skin.Prefab(), SkinObjectKind, {{"model", skin.Prefab()}});
            if (!templates.Has(skin.DroneModelPrefab()))
                templates.DefineTemplate(skin.DroneModelPrefab(), SkinModelKind,
                                         {{"model", skin.DroneModelPrefab()}});
        }
}

} // namespace Progress
