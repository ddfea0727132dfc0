/*
 * Runs a dropped sheaf from template to pool. The factory builds the object and wires its entity
 * container; Initialize then places it, fills in the entity's components and starts the fall,
 * which ends itself on the ground. Decommission announces the sheaf, deactivates it and returns it
 * to the pool. The plant kind must be set before Initialize, which copies its id into the entity.
 */
#include "detection/Sheaf.h"

#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "detection/SheafData.h"
#include "engine/ecs/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "field/OBB2DData.h"
#include "field/components/BoxData.h"
#include "field/components/Dynamic_Tag.h"
#include "field/components/HarvestableData.h"
#include "field/components/RadiusData.h"
#include "progress/PlantData.h"
#include "world/EntityContainer.h"
#include "world/hybrid_transformations/Position2D.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace HarvestResources {

using HybridTransformations::Position2D;

glm::vec3 Sheaf::Position() const {
    return GetTransform().Position();
}

void Sheaf::SetPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void Sheaf::Initialize(const glm::vec3& position, const glm::quat& rotation, std::int64_t dropValue) {
    // Attaches this behaviour to the entity, so that the collecting step can find the Sheaf from a
    // hit and decommission it.
    if (_entityContainer != nullptr) _entityContainer->Add<Sheaf>(this);
    Engine::Transform& t = GetTransform();
    t.SetPositionAndRotation(position, rotation);
    t.SetLocalScale(glm::vec3(1.0f));
    // Without a ready container the entity values are skipped, yet the object is still placed and
    // falls.
    if (_entityContainer != nullptr && _entityContainer->IsInitialized()) {
        // A sheaf without a plant kind is stored with id 0.
        const int kind = _plantData ? _plantData->ResourceId() : 0;
        // The ground position takes x and z. The fall changes only the height, so this value and
        // the box below hold until the sheaf is moved in another way.
        _entityContainer->AddSet(Position2D{position.x, position.z});
        _entityContainer->AddSet(Field::HarvestableData{kind});
        _entityContainer->AddSet(Field::RadiusData{_radius});
        // The yaw is read back from the transform, so the rotation must have been set before this.
        _entityContainer->AddSet(
            Field::BoxData{Field::OBB2DData({position.x, position.z}, _halfExtents, t.Yaw())});
        _entityContainer->AddSet(SheafData{dropValue});
        _entityContainer->Add<Field::Dynamic_Tag>();
    }
    StartAnimation();
}

void Sheaf::StartAnimation() {
    Core::UpdateSystemExt::StartUpdate(this);
}

void Sheaf::StopAnimation() {
    Core::UpdateSystemExt::StopUpdate(this);
}

void Sheaf::OnSystemUpdate(float deltaTime) {
    glm::vec3 p = GetTransform().Position();
    // At speed 2 and 0.1 s per update the step is 0.2, so a height of 0.5 goes to about 0.3, then
    // 0.1, then exactly 0. Without the landing test the sheaf would swing around the ground. A
    // sheaf below the ground rises, as the step takes the sign of the height.
    const float step = _sheafFallSpeed * deltaTime;
    // Move toward the ground, landing exactly on it when closer than a step.
    if (std::fabs(p.y) <= step)
        p.y = 0.0f;
    else
        p.y -= std::copysign(step, p.y);
    GetTransform().SetPosition(p);
    // The exact comparison works because landing assigns 0 outright. With a fall speed of 0, a
    // sheaf above the ground never lands and goes on being updated.
    if (p.y == 0.0f) StopAnimation();
}

void Sheaf::Commission() {
    Object().SetActive(true);
}

void Sheaf::Decommission() {
    // Makes repeated calls harmless, for instance from two harvesters or from a manager that lists
    // the sheaf twice.
    if (!IsCommissioned) return;
    // Sent before the deactivation, so listeners get the transform while the sheaf is still where
    // it was collected.
    Core::Hub::SheafDecommissioned.OnNext(&GetTransform());
    Object().SetActive(false);
    ReturnToPool();
}

void Sheaf::OnDisable() {
    // A sheaf can be collected in mid-fall, before the landing has stopped its updates.
    StopAnimation();
}

void Sheaf::RegisterComponents() {
    auto& types = ECS::TypeRegistry::Instance();
    types.Register<Position2D>();
    types.Register<Field::HarvestableData>();
    types.Register<Field::RadiusData>();
    types.Register<Field::BoxData>();
    types.Register<SheafData>();
    types.Register<Field::Dynamic_Tag>();
}

namespace {

// Returns the fallback unchecked when the key is absent. A value of 0 passes for "fallSpeed",
// which allows it, but throws for "radius"; negative and non-finite numbers always throw.
float PositiveNumber(const nlohmann::json& record, const char* key, float fallback, bool allowZero) {
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    // Converts only real numbers, because get<float>() on a string would throw the JSON library's
    // own error instead of a TemplateError.
    const float v = it->is_number() ? it->get<float>() : -1.0f;
    if (!it->is_number() || !std::isfinite(v) || v < 0.0f || (!allowZero && v == 0.0f))
        throw Engine::TemplateError(std::string("Sheaf template: \"") + key + "\" must be a number " +
                                    (allowZero ? ">= 0" : "> 0") + ", found " + it->dump());
    return v;
}

} // namespace

void Sheaf::RegisterTemplateKind(Engine::TemplateRegistry& templates, const Engine::ModelLibrary* models) {
    // The factory keeps the models pointer, so a library passed in must outlive the registered
    // factory.
    templates.RegisterFactory(
        TemplateKind,
        [models](Engine::Scene& scene, const nlohmann::json& record,
                 Engine::SceneObject* parent) -> Engine::SceneObject& {
            glm::vec2 halfExtents{1.0f, 1.0f};
            if (const auto it = record.find("halfExtents"); it != record.end()) {
                // The order of the tests matters: type and size are checked before the elements
                // are indexed, and each element's type before it is converted.
                const bool ok = it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
                                (*it)[1].is_number() && (*it)[0].get<float>() > 0.0f &&
                                (*it)[1].get<float>() > 0.0f;
                if (!ok)
                    throw Engine::TemplateError(
                        "Sheaf template: \"halfExtents\" must be two numbers > 0, found " + it->dump());
                halfExtents = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            }
            // The sheaf index offers a sheaf to a reel only within 0.7 of the largest radius, so by
            // default the radius is large enough for every box the sheaf reaches to find it.
            const float radius =
                PositiveNumber(record, "radius", std::sqrt(glm::dot(halfExtents, halfExtents)) / 0.7f, false);
            const float fallSpeed = PositiveNumber(record, "fallSpeed", 2.0f, true);
            const Engine::Model* model = nullptr;
            if (const auto it = record.find("model"); it != record.end()) {
                if (!it->is_string())
                    throw Engine::TemplateError("Sheaf template: \"model\" must name a model, found " +
                                                it->dump());
                // With no library, a record that names a model fails just like one with an unknown
                // name.
                model = models ? models->Find(it->get<std::string>()) : nullptr;
                if (!model) throw Engine::TemplateError("Sheaf template: no model named " + it->dump());
            }

            RegisterComponents();
            // These must be the same component types that Initialize fills in; a type added there
            // belongs here and in RegisterComponents too.
            const std::vector<std::uint64_t> components = {
                ECS::StableHashOf<Position2D>(),        ECS::StableHashOf<Field::HarvestableData>(),
                ECS::StableHashOf<Field::RadiusData>(), ECS::StableHashOf<Field::BoxData>(),
                ECS::StableHashOf<SheafData>(),         ECS::StableHashOf<Field::Dynamic_Tag>()};
            // The record has been fully checked by now, so a bad one throws before an object is
            // left in the scene.
            Engine::SceneObject& root = scene.CreateObject("Sheaf", parent);
            auto& container = root.AddComponent<EntitiesExt::EntityContainer>(
                components, EntitiesExt::EntityContainer::HashOfSet(components));
            auto& sheaf = root.AddComponent<Sheaf>();
            // Initialize reaches the entity only through this pointer, so the container is created
            // first and linked here.
            sheaf._entityContainer = &container;
            sheaf._radius = radius;
            sheaf._halfExtents = halfExtents;
            sheaf._sheafFallSpeed = fallSpeed;
            // A record without "model" gives a sheaf with no renderer.
            if (model) root.AddComponent<Engine::MeshRenderer>().SetModel(*model);
            return root;
        });
}

} // namespace HarvestResources
