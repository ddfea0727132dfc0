/*
 * Turns JSON template records into ready-built scene objects for boosters and their effects.
 * Registration stores one factory per kind; a factory reads its record through a checking reader,
 * builds an inactive root with its entity container, behaviour and child objects, wires the
 * pointers between them, and activates the root last. A bad value throws a TemplateError that
 * names the kind and the key. The factories share one cache of see-through materials and keep the
 * model library and effects pointers, so both must outlive the registered factories. Kinds are
 * registered before the template file is read, since its records are built by them.
 */
#include "boosters/BoosterTemplates.h"

#include "boosters/BoosterDataList.h"
#include "boosters/BoosterEffect.h"
#include "boosters/BoosterReactions.h"
#include "boosters/IDurationBoundSound.h"
#include "boosters/components/BoosterActivationRequest.h"
#include "boosters/components/BoosterData.h"
#include "boosters/components/BoosterUser.h"
#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "boosters/kinds/EffectBooster.h"
#include "boosters/kinds/FreezeBooster.h"
#include "boosters/kinds/HarvesterCompanionBooster.h"
#include "boosters/kinds/InvulnerabilityBooster.h"
#include "boosters/kinds/ReaperBooster.h"
#include "boosters/kinds/SawBooster.h"
#include "boosters/kinds/TruckMultiplierBoosterData.h"
#include "detection/CircleDetectionPoints.h"
#include "detection/DetectionCircleData.h"
#include "detection/DetectionHit2D.h"
#include "detection/HarvestCollector.h"
#include "detection/HarvestableDetector_Tag.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/TypeRegistry.h"
#include "engine/particles/ParticleObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterTemplates.h"
#include "progress/ContentNode.h"
#include "progress/EffectsContent.h"
#include "util/ABTweener.h"
#include "world/EntityContainer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Boosters {

namespace {

using Engine::SceneObject;
using nlohmann::json;

// Effects one booster carries at most at once.
constexpr std::size_t EffectsPerBooster = 4;

// Reads the optional keys of one template record, naming the kind in its errors.
class Record {
public:
    // Keeps a reference to the record and the bare kind pointer, so a reader must not outlive
    // either; the factories use it only as a local.
    Record(const json& record, const char* kind) : _record(record), _kind(kind) {}

    // The fallback is returned unchecked when the key is absent. A value that is not a number
    // becomes NaN, so the one isfinite test refuses it along with infinities. Zero passes unless
    // positive is set: "grow" may be 0, while a "gatheringRadius" of 0 throws.
    float Number(const char* key, float fallback, bool positive = false) const {
        const auto it = _record.find(key);
        if (it == _record.end()) return fallback;
        const float v = it->is_number() ? it->get<float>() : std::nanf("");
        if (!std::isfinite(v) || (positive ? v <= 0.0f : v < 0.0f))
            Fail(key, *it, positive ? "a number > 0" : "a number >= 0");
        return v;
    }
    // Unlike Number, this lets negative values through, as a spin speed may need them.
    float Signed(const char* key, float fallback) const {
        const auto it = _record.find(key);
        if (it == _record.end()) return fallback;
        if (!it->is_number() || !std::isfinite(it->get<float>())) Fail(key, *it, "a number");
        return it->get<float>();
    }
    glm::vec3 Vector(const char* key, glm::vec3 fallback) const {
        const auto it = _record.find(key);
        if (it == _record.end()) return fallback;
        // The size is tested before any element is read, so [0, 1.5] is refused instead of being
        // filled up with a default.
        if (!it->is_array() || it->size() != 3) Fail(key, *it, "three numbers");
        glm::vec3 v;
        for (int i = 0; i < 3; ++i) {
            const json& e = (*it)[static_cast<std::size_t>(i)];
            if (!e.is_number() || !std::isfinite(e.get<float>())) Fail(key, *it, "three numbers");
            v[i] = e.get<float>();
        }
        return v;
    }
    // With required set, the result is never null: a missing key throws, and so does a name that
    // is not found. Without it, null means only that the key is absent. A null library finds
    // nothing, so a record that names a model then throws even where the model is optional.
    const Engine::Model* Model(const Engine::ModelLibrary* models, bool required) const {
        const auto it = _record.find("model");
        if (it == _record.end()) {
            if (required) throw Engine::TemplateError(std::string(_kind) + " template: \"model\" is missing");
            return nullptr;
        }
        if (!it->is_string()) Fail("model", *it, "a model name");
        const Engine::Model* m = models ? models->Find(it->get<std::string>()) : nullptr;
        if (m == nullptr) Fail("model", *it, "the name of a model under assets/models");
        return m;
    }
    // A list of names; empty when the key is absent.
    std::vector<std::string> Names(const char* key) const {
        std::vector<std::string> names;
        const auto it = _record.find(key);
        if (it == _record.end()) return names;
        if (!it->is_array()) Fail(key, *it, "a list of names");
        for (const json& e : *it) {
            // One entry that is not a string refuses the whole list, and the error shows the full
            // list.
            if (!e.is_string()) Fail(key, *it, "a list of names");
            names.push_back(e.get<std::string>());
        }
        return names;
    }
    // Collects the listed layers into one mask; an absent key or an empty list gives NoLayers.
    // Only JSON integers count, so 3.0 is refused although it is a whole number. A layer listed
    // twice changes nothing, because the bits are joined with OR.
    Engine::Physics::LayerMask Layers(const char* key) const {
        const auto it = _record.find(key);
        Engine::Physics::LayerMask mask = Engine::Physics::NoLayers;
        if (it == _record.end()) return mask;
        if (!it->is_array()) Fail(key, *it, "a list of layers 0..31");
        for (const json& e : *it) {
            if (!e.is_number_integer() || e.get<int>() < 0 || e.get<int>() > 31)
                Fail(key, *it, "a list of layers 0..31");
            mask |= Engine::Physics::MaskOf(e.get<int>());
        }
        return mask;
    }

private:
    // Being noreturn, it lets the readers go on to use the value right after their check. A radius
    // of 0 for a saw reads: SawBooster template: "gatheringRadius" must be a number > 0, found 0.
    [[noreturn]] void Fail(const char* key, const json& value, const char* expected) const {
        throw Engine::TemplateError(std::string(_kind) + " template: \"" + key + "\" must be " + expected +
                                    ", found " + value.dump());
    }
    const json& _record;
    // Not copied: the kind must be a string literal or something else that lives as long as the
    // factories, because RegisterPlain captures the same pointer.
    const char* _kind;
};

// Materials for the models of booster visuals: a slot whose colour is not fully opaque is drawn
// with a see-through twin of its material (an ice shell, a shield bubble). The twins live as
// long as the template kinds.
class VisualMaterials {
public:
    // The model is set first, then single slots are overridden. A slot with alpha 0.4 gets its
    // twin, while one with alpha 1 keeps the material the model gave it.
    void Apply(Engine::MeshRenderer& renderer, const Engine::Model& model) {
        renderer.SetModel(model);
        for (int i = 0; i < static_cast<int>(model.Slots().size()); ++i) {
            if (model.Slots()[static_cast<std::size_t>(i)].Color.a >= 1.0f) continue;
            renderer.SetSharedMaterial(i, &Twin(model, i));
        }
    }

private:
    // Twins are cached by model address and slot, so the many pooled copies of one visual share a
    // single material. The key is the address, so a model must stay where it is for as long as the
    // cache is used.
    const Engine::Material& Twin(const Engine::Model& model, int slot) {
        for (const Entry& e : _twins)
            if (e.Model == &model && e.Slot == slot) return *e.Material;
        _twins.push_back(
            {&model, slot, model.DefaultMaterial(slot).CreateVariant(Engine::BlendMode::Transparent)});
        // The reference survives later growth of _twins: the vector moves the owning pointers, not
        // the materials they point to.
        return *_twins.back().Material;
    }
    struct Entry {
        const Engine::Model* Model;
        int Slot;
        std::unique_ptr<Engine::Material> Material;
    };
    std::vector<Entry> _twins;
};

SceneObject& Child(Engine::Scene& scene, const char* name, SceneObject& parent,
                   glm::vec3 at = glm::vec3(0.0f)) {
    SceneObject& child = scene.CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition(at);
    return child;
}

EntitiesExt::EntityContainer& AddContainer(SceneObject& obj, std::vector<std::uint64_t> components) {
    // The key is computed in a statement of its own, before the list is moved away; a hash taken
    // after the move could see an emptied list.
    const std::uint64_t key = EntitiesExt::EntityContainer::HashOfSet(components);
    return obj.AddComponent<EntitiesExt::EntityContainer>(std::move(components), key);
}

// A collection circle under parent: harvests what it covers for the harvester it is pointed
// at (and, with boosterUser, collects pick-ups). Switched off until a booster opens it.
HarvestResources::HarvestCollector& BuildCircleCollector(Engine::Scene& scene, SceneObject& parent,
                                                         glm::vec3 at, float radius, bool boosterUser) {
    using namespace Detection::Components;
    SceneObject& obj = Child(scene, "Collector", parent, at);
    // The radius is carried as the object's scale, so a radius of 3 gives a scale of (3, 3, 3).
    // Scaling a parent of this object would therefore change the circle as well.
    obj.GetTransform().SetLocalScale(glm::vec3(radius));
    std::vector<std::uint64_t> components{ECS::StableHashOf<HarvestableDetector_Tag>(),
                                          ECS::StableHashOf<DetectionCircleData>(),
                                          ECS::StableHashOf<DetectionHit2D>()};
    // Added before the container is made, because the container takes the component list and its
    // hash at construction.
    if (boosterUser) components.push_back(ECS::StableHashOf<BoosterUser>());
    auto& container = AddContainer(obj, std::move(components));
    auto& points = obj.AddComponent<Detection::CircleDetectionPoints>();
    // The single detection point is the collector's own transform. It is marked as not static
    // because it moves with its parent.
    points._points = {&obj.GetTransform()};
    points._isStatic = false;
    points._entityContainer = &container;
    auto& collector = obj.AddComponent<HarvestResources::HarvestCollector>();
    collector._entityContainer = &container;
    // Both behaviours know the container and are also entered as its suppliers; the links are
    // needed in both directions.
    container.AddSupplier(&points);
    container.AddSupplier(&collector);
    obj.SetActive(false);
    return collector;
}

// The tweener sits on obj but scales target, which may be another object. The saw and the
// companion keep it on the root and scale only the visual, so their collector, a child of the
// root, keeps its radius while the model grows or shrinks. Both durations default to 0.25 seconds,
// and 0 is accepted.
Util::ABTweener& AddScaleTweener(SceneObject& obj, Engine::Transform& target, const Record& r,
                                 glm::vec3 shown) {
    auto& tweener = obj.AddComponent<Util::ABTweener>();
    tweener.Target = &target;
    tweener.ScaleB = shown;
    tweener.DurationToB = r.Number("grow", 0.25f);
    tweener.DurationToA = r.Number("shrink", 0.25f);
    return tweener;
}

// The common part of every booster behaviour: its object, its entity (the countdown) and an
// optional model; T is the behaviour.
template <class T>
T& BuildBooster(Engine::Scene& scene, SceneObject* parent, const json& record, const char* kind,
                const Engine::ModelLibrary* models, VisualMaterials& materials, SceneObject*& visual) {
    const Record r(record, kind);
    SceneObject& root = scene.CreateObject(kind, parent);
    // The root stays inactive while its parts are attached, so the behaviour does not wake with
    // pointers still unset. The caller fills in the fields of its own kind and then activates it.
    root.SetActive(false);
    // The container starts with an empty component list; the behaviour is entered below as its
    // supplier.
    auto& container = AddContainer(root, {});
    auto& booster = root.AddComponent<T>();
    booster._entityContainer = &container;
    container.AddSupplier(&booster);
    // The visual child exists even when the record names no model, so the kinds can always attach
    // a tweener target or a follow point to it.
    visual = &Child(scene, "Visual", root, r.Vector("modelOffset", glm::vec3(0.0f)));
    if (const Engine::Model* model = r.Model(models, false))
        materials.Apply(visual->AddComponent<Engine::MeshRenderer>(), *model);
    // Effects (and a drone model or blade) are hung here during play.
    root.GetTransform().ReserveChildren(root.GetTransform().ChildCount() + EffectsPerBooster);
    // The root above already has the visual as a child, so it reserves 1 + 4 = 5 places; the
    // visual is still empty and needs room for the effects alone.
    visual->GetTransform().ReserveChildren(EffectsPerBooster);
    return booster;
}

template <class T>
void RegisterPlain(Engine::TemplateRegistry& templates, const char* kind, const Engine::ModelLibrary* models,
                   std::shared_ptr<VisualMaterials> materials) {
    // The factory runs long after this function has returned, so everything is captured by value.
    // The shared pointer keeps the material cache alive for as long as one factory remains.
    templates.RegisterFactory(kind,
                              [models, kind, materials](Engine::Scene& scene, const json& record,
                                                        SceneObject* parent) -> SceneObject& {
                                  SceneObject* visual = nullptr;
                                  T& booster = BuildBooster<T>(scene, parent, record, kind, models,
                                                               *materials, visual);
                                  // Built awake: the pool parks it, and a later take only enables it.
                                  booster.Object().SetActive(true);
                                  return booster.Object();
                              });
}

} // namespace

// Reached both from the system registration and from RegisterKinds, so the same types may be
// registered more than once and in either order.
void BoosterTemplates::RegisterComponents() {
    auto& types = ECS::TypeRegistry::Instance();
    types.Register<Components::DurationData>();
    types.Register<Components::Expired_Tag>();
    types.Register<Components::BoosterData>();
    types.Register<Components::BoosterUser>();
    types.Register<Components::BoosterActivationRequest>();
    types.Register<BoosterReactions>();
    types.Register<IDurationBoundSound>();
}

void BoosterTemplates::RegisterKinds(Engine::TemplateRegistry& templates, const Engine::ModelLibrary* models,
                                     const Progress::EffectsContent* effects) {
    RegisterComponents();
    // The kinds are registered together, so this one stands for all of them. On a repeated call
    // with the same registry the earlier factories stay in place, along with the models and
    // effects they captured; the new arguments are ignored.
    if (templates.HasFactory("BoosterEffect")) return;
    auto materials = std::make_shared<VisualMaterials>();

    templates.RegisterFactory(
        "BoosterEffect",
        [models, materials, effects](Engine::Scene& scene, const json& record,
                                     SceneObject* parent) -> SceneObject& {
            const Record r(record, "BoosterEffect");
            SceneObject& root = scene.CreateObject("BoosterEffect", parent);
            root.SetActive(false);
            // Scaling acts on the root and spinning on this child, so the two movements never
            // write to the same transform.
            SceneObject& spin = Child(scene, "Spin", root);
            // A companion hangs its collection circle under the model it wears.
            root.GetTransform().ReserveChildren(root.GetTransform().ChildCount() + 1);
            // The model is required here, so Model either throws or returns a valid pointer, and
            // the dereference needs no test.
            materials->Apply(spin.AddComponent<Engine::MeshRenderer>(), *r.Model(models, true));
            auto& effect = root.AddComponent<BoosterEffect>();
            // "scale" sets the size the effect grows to, (1, 1, 1) by default; the tweener acts on
            // the root, so the model and the particles scale together.
            effect._scaleTweener =
                &AddScaleTweener(root, root.GetTransform(), r, r.Vector("scale", glm::vec3(1.0f)));
            effect._spinTarget = &spin.GetTransform();
            // Read as a signed number, so a record can reverse the direction of the spin.
            effect._spinSpeed = r.Signed("spin", 0.0f);
            effect._lifetime = r.Number("lifetime", 0.0f);
            std::vector<const Engine::Particles::ParticleSystemSettings*> emitters;
            for (const std::string& name : r.Names("particles")) {
                const Engine::Particles::ParticleSystemSettings* settings =
                    effects ? effects->Emitter(name) : nullptr;
                // A name that is not found is an error only when effects were supplied; the
                // message then names the file the emitter should be in.
                if (!settings) {
                    if (!effects) continue; // tests without effects: the visual without its particles
                    throw Engine::TemplateError(
                        std::string("BoosterEffect template: \"particles\" must name emitters of ") +
                        Progress::EffectsContent::File + ", found \"" + name + "\"");
                }
                emitters.push_back(settings);
            }
            // The particle child is built only when at least one emitter was found, so an effect
            // without particles leaves _particles untouched.
            if (!emitters.empty())
                effect._particles =
                    &Engine::Particles::ParticleObject::Build(scene, "Particles", &root, emitters);
            root.SetActive(true);
            return root;
        });

    RegisterPlain<EffectBooster>(templates, "EffectBooster", models, materials);
    RegisterPlain<FreezeBooster>(templates, "FreezeBooster", models, materials);
    RegisterPlain<InvulnerabilityBooster>(templates, "InvulnerabilityBooster", models, materials);

    templates.RegisterFactory(
        "ReaperBooster",
        [models, materials](Engine::Scene& scene, const json& record, SceneObject* parent) -> SceneObject& {
            SceneObject* visual = nullptr;
            auto& reaper = BuildBooster<ReaperBooster>(scene, parent, record, "ReaperBooster", models,
                                                       *materials, visual);
            // The reaper's circle starts at radius 1 at the root's centre, not from a record key,
            // and it does not collect pick-ups.
            reaper._collector = &BuildCircleCollector(scene, reaper.Object(), glm::vec3(0.0f), 1.0f, false);
            reaper.Object().SetActive(true);
            return reaper.Object();
        });

    templates.RegisterFactory(
        "SawBooster",
        [models, materials](Engine::Scene& scene, const json& record, SceneObject* parent) -> SceneObject& {
            // BuildBooster uses a reader of its own for the common keys; this one reads the keys
            // that only the saw has.
            const Record r(record, "SawBooster");
            SceneObject* visual = nullptr;
            auto& saw =
                BuildBooster<SawBooster>(scene, parent, record, "SawBooster", models, *materials, visual);
            SceneObject& root = saw.Object();
            saw._showTweener = &AddScaleTweener(root, visual->GetTransform(), r, glm::vec3(1.0f));
            // The follow point hangs under the visual, so whatever follows it takes part in the
            // show and hide scaling.
            saw._bladesFollowPoint = &Child(scene, "BladesFollowPoint", *visual).GetTransform();
            saw._bladesFollowPoint->ReserveChildren(1);
            // In the reel's place it also collects the pick-ups the reel would have.
            saw._collector = &BuildCircleCollector(scene, root, r.Vector("collectorOffset", glm::vec3(0.0f)),
                                                   r.Number("gatheringRadius", 3.0f, true), true);
            // Without "hitLayers" the mask is NoLayers, so a saw that should hit anything has to
            // list its layers in the record.
            saw._mask = r.Layers("hitLayers");
            root.SetActive(true);
            return root;
        });

    templates.RegisterFactory(
        "CompanionBooster",
        [models, materials](Engine::Scene& scene, const json& record, SceneObject* parent) -> SceneObject& {
            const Record r(record, "CompanionBooster");
            SceneObject* visual = nullptr;
            // The kind name used in records and errors is CompanionBooster, which differs from the
            // class name.
            auto& companion = BuildBooster<HarvesterCompanionBooster>(
                scene, parent, record, "CompanionBooster", models, *materials, visual);
            SceneObject& root = companion.Object();
            companion._modelTarget = &visual->GetTransform();
            companion._removalTweener = &AddScaleTweener(root, visual->GetTransform(), r, glm::vec3(1.0f));
            // Centred on the root, with no offset key as the saw has; the radius defaults to 3 and
            // must be above 0.
            companion._collector = &BuildCircleCollector(scene, root, glm::vec3(0.0f),
                                                         r.Number("gatheringRadius", 3.0f, true), true);
            // The same object as _collector, kept as a transform so that the circle's place and
            // scale can be reached directly.
            companion._detectorTrm = &companion._collector->GetTransform();
            root.SetActive(true);
            return root;
        });
}

std::vector<std::string> BoosterTemplates::Register(Engine::TemplateRegistry& templates,
                                                    const Engine::ModelLibrary& models,
                                                    const std::filesystem::path& assetsDir,
                                                    const Progress::EffectsContent* effects) {
    // The kinds must be known before DefineTemplates handles records that refer to them.
    RegisterKinds(templates, &models, effects);
    const std::filesystem::path file = assetsDir / TemplatesFile;
    const json doc = Progress::ContentNode::ParseFile(file.string());
    templates.DefineTemplates(doc, file.string());
    std::vector<std::string> names;
    // The top-level keys of the file are the template names. The JSON library keeps object keys
    // sorted, so the names come back in alphabetical order, not in file order.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        names.push_back(it.key());
    return names;
}

void BoosterTemplates::DefineTruckBodies(Engine::TemplateRegistry& templates,
                                         const BoosterDataList& catalogue) {
    // The cast picks out the truck multiplier boosters; other kinds, and a null entry, give a null
    // pointer and are passed over.
    for (const BoosterBaseData* booster : catalogue.Boosters())
        if (const auto* trucks = dynamic_cast<const TruckMultiplierBoosterData*>(booster))
            Harvesters::HarvesterTemplates::DefineTruckModel(templates, trucks->_truckModelOverridePrefab);
}

} // namespace Boosters
