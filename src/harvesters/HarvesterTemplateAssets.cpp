/*
 * Turns a harvester design into the shared, read-only assets its templates build from, and
 * supplies their two common building steps. Load resolves model names first, then colour slots,
 * then makes the transparent materials, each stage needing the one before. A bad name ends the
 * load with an exception, so no half-filled assets are returned.
 */
#include "harvesters/HarvesterTemplateAssets.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"

#include <string>

namespace Harvesters {

namespace {

// what is the design key quoted in the error, so a failure on "reel.model" tells the designer
// which entry to correct.
const Engine::Model& RequireModel(const Engine::ModelLibrary& models, const std::string& name,
                                  const char* what) {
    const Engine::Model* m = models.Find(name);
    if (!m)
        throw Engine::TemplateError(std::string("harvester design: ") + what + " names no model \"" + name +
                                    "\"");
    return *m;
}

// An empty name is allowed and means no colour slot (-1); a name the model does not have is an
// error.
int SlotOf(const Engine::Model& model, const std::string& slot, const char* what) {
    if (slot.empty()) return -1;
    const int index = model.SlotIndex(slot);
    if (index < 0)
        throw Engine::TemplateError(std::string("harvester design: ") + what + " colour slot \"" + slot +
                                    "\" is not a slot of model \"" + model.Name() + "\"");
    return index;
}

// A slot of -1 falls back to the model's first material, so the model needs at least one.
std::unique_ptr<Engine::Material> TransparentOf(const Engine::Model& model, int slot) {
    return model.DefaultMaterial(slot < 0 ? 0 : slot).CreateVariant(Engine::BlendMode::Transparent);
}

} // namespace

std::shared_ptr<const HarvesterTemplateAssets>
HarvesterTemplateAssets::Load(const Engine::ModelLibrary& models, HarvesterDesign design) {
    auto s = std::make_shared<HarvesterTemplateAssets>();
    // The names below are read from s->Design, since the parameter has been moved from by then.
    s->Design = std::move(design);
    // Only the address is kept, so the library must outlive these assets; the model pointers below
    // come from it too.
    s->Models = &models;
    s->Body = &RequireModel(models, s->Design.Harvester.Model, "harvester.model");
    s->ReelModel = &RequireModel(models, s->Design.HarvesterReel.Model, "reel.model");
    s->Debris = &RequireModel(models, s->Design.Wreck.Model, "explosion.model");
    s->TruckBody = &RequireModel(models, s->Design.TruckBody.Model, "truckModel.model");
    s->BodyColorSlot = SlotOf(*s->Body, s->Design.Harvester.ColorSlot, "harvester");
    s->TruckColorSlot = SlotOf(*s->TruckBody, s->Design.TruckBody.ColorSlot, "truckModel");
    // The tinted twin comes from the colour slot, the plain one from slot 0. With colour slot 2
    // they derive from materials 2 and 0; with none, both derive from material 0.
    s->BodyTransparentColor = TransparentOf(*s->Body, s->BodyColorSlot);
    s->BodyTransparent = TransparentOf(*s->Body, -1);
    s->TruckTransparentColor = TransparentOf(*s->TruckBody, s->TruckColorSlot);
    s->TruckTransparent = TransparentOf(*s->TruckBody, -1);
    s->ReelTransparent = TransparentOf(*s->ReelModel, -1);
    return s;
}

Engine::SceneObject& HarvesterTemplateAssets::Child(Engine::Scene& scene, const char* name,
                                                    Engine::SceneObject& parent, const glm::vec3& position) {
    Engine::SceneObject& child = scene.CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition(position);
    return child;
}

// Returns the renderer for callers that need it later, as the harvester's body does for its
// settings; the debris parts ignore it.
Engine::MeshRenderer& HarvesterTemplateAssets::AddModel(Engine::SceneObject& obj,
                                                        const Engine::Model& model) {
    auto& renderer = obj.AddComponent<Engine::MeshRenderer>();
    renderer.SetModel(model);
    return renderer;
}

} // namespace Harvesters
