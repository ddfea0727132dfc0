/*
 * Connects a harvester design to the template registry. Register loads the shared assets once,
 * registers a factory for each kind of object, then defines the named templates that use those
 * factories. DefineTruckModel adds further truck models later and needs the factory from Register
 * to build them.
 */
#include "harvesters/HarvesterTemplates.h"

#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "harvesters/HarvesterTemplate.h"
#include "harvesters/HarvesterTemplateAssets.h"
#include "harvesters/TruckTemplate.h"

#include <memory>

namespace Harvesters {

void HarvesterTemplates::Register(Engine::TemplateRegistry& templates, const Engine::ModelLibrary& models,
                                  HarvesterDesign design) {
    using Engine::SceneObject;
    // Loading comes first, so a faulty design throws before anything is registered. Each factory
    // below captures its own copy of the pointer, which keeps the assets alive as long as any
    // factory exists.
    std::shared_ptr<const HarvesterTemplateAssets> s =
        HarvesterTemplateAssets::Load(models, std::move(design));
    templates.RegisterFactory(
        HarvesterKind,
        [s](Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent) -> SceneObject& {
            return HarvesterTemplate::Build(scene, record, parent, *s);
        });
    templates.RegisterFactory(
        TruckKind, [s](Engine::Scene& scene, const nlohmann::json&, SceneObject* parent) -> SceneObject& {
            return TruckTemplate::BuildTruck(scene, parent, *s);
        });
    templates.RegisterFactory(
        TruckModelKind,
        [s](Engine::Scene& scene, const nlohmann::json& record, SceneObject* parent) -> SceneObject& {
            return TruckTemplate::BuildTruckModel(scene, record, parent, *s);
        });
    // The record is what HarvesterTemplate::Build reads: both names share one factory and differ
    // only in this flag.
    templates.DefineTemplate(UserHarvester, HarvesterKind, {{"user", true}});
    templates.DefineTemplate(RivalHarvester, HarvesterKind, {{"user", false}});
    templates.DefineTemplate(Truck, TruckKind);
    templates.DefineTemplate(TruckModel, TruckModelKind);
    // A template already defined under a prop's name is kept, and the design's record for it is
    // skipped.
    for (const auto& [name, record] : s->Design.CargoProps.items())
        if (!templates.Has(name)) templates.DefineTemplate(name, "Prop", record);
}

// The model's name doubles as the template's name. Repeated calls for one model do nothing after
// the first, and an empty name is ignored.
void HarvesterTemplates::DefineTruckModel(Engine::TemplateRegistry& templates, const std::string& model) {
    if (model.empty() || templates.Has(model)) return;
    templates.DefineTemplate(model, TruckModelKind, {{"model", model}});
}

} // namespace Harvesters
