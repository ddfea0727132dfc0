/*
 * Builds the playable field of a level from its layout: walls, spawn markers, and plants created
 * as entities. A template factory creates the world object with a PlayField on it, Awake adds the
 * child objects, and GenerateField then assigns plant kinds to groups of dots and stamps a tile on
 * each dot. Awake has to come before GenerateField, which reads the booster areas back from the
 * markers made there. Plant entities are created at once, but their values go through a command
 * buffer and arrive when it is played back. Results are announced through the hub signals, and the
 * bounds queries are passed on to m_Bounds.
 */
#include "field/PlayField.h"

#include "core/ResourcesSystem.h"
#include "core/signals/Hub.h"
#include "engine/app/Random.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "field/ArenaWalls.h"
#include "field/BoosterSpawningBounds.h"
#include "field/FieldContent.h"
#include "field/FieldLayout.h"
#include "field/PlantArchetype.h"
#include "field/PlantsTile.h"
#include "field/SharedRandom.h"
#include "field/components/HarvestableData.h"
#include "field/components/InclinationData.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/RadiusData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "progress/ContentError.h"
#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Position2D.h"
#include "world/hybrid_transformations/TRSData.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <stdexcept>

namespace Field {

using HybridTransformations::Position;
using HybridTransformations::Position2D;
using HybridTransformations::TRSData;

// Holds the groups not yet planted while GenerateField runs. It is static and so shared between
// PlayField objects, and its pointers refer to one object's groupsPlantsSpawnDots, so two runs
// must not overlap.
std::vector<const GroupPlantsSpawnDots*> PlayField::Buffer;

namespace {

std::vector<Box3D> ColliderBoxes(const FieldLayout& layout) {
    std::vector<Box3D> boxes;
    boxes.reserve(layout.Colliders.size());
    for (const WallCollider& c : layout.Colliders)
        boxes.push_back({c.Center, c.Size});
    return boxes;
}

// Copies the zones field by field into the form m_Bounds takes; the zone type is cast by number,
// so the values behind m_ZoneType and EZoneType must stay in agreement.
std::vector<ZoneInfo> Zones(const FieldLayout& layout) {
    std::vector<ZoneInfo> zones;
    zones.reserve(layout.Zones.size());
    for (const ZoneLayout& z : layout.Zones) {
        ZoneInfo info;
        info.m_ZoneName = z.m_ZoneName;
        info.m_OuterWalls = z.m_OuterWalls;
        info.m_ZoneType = static_cast<EZoneType>(z.m_ZoneType);
        info.m_TopWall = z.m_TopWall;
        info.m_RightWall = z.m_RightWall;
        info.m_BottomWall = z.m_BottomWall;
        info.m_LeftWall = z.m_LeftWall;
        zones.push_back(std::move(info));
    }
    return zones;
}

} // namespace

// The booster areas start as a copy of the layout's; GenerateField replaces them with those read
// from the markers.
PlayField::PlayField(const FieldLayout& layout, const FieldContent& content)
    : groupsPlantsSpawnDots(layout.groupsPlantsSpawnDots), _layout(layout), _content(content),
      m_Bounds(ColliderBoxes(layout), Zones(layout)), _boosterBounds(layout._boosterBounds) {}

// Registers one factory and then one template per layout, whose record carries just the layout's
// name. The factory looks that name up again each time it builds an object. It captures content by
// reference, so content must outlive the registered factory.
void PlayField::RegisterTemplates(Engine::TemplateRegistry& templates, const FieldContent& content) {
    templates.RegisterFactory(
        TemplateKind,
        [&content](Engine::Scene& scene, const nlohmann::json& record,
                   Engine::SceneObject* parent) -> Engine::SceneObject& {
            const auto name = record.find("layout");
            // A missing key, a value that is not a string and an unknown name all end as null, and
            // so in the one error below.
            const FieldLayout* layout = name != record.end() && name->is_string()
                                            ? content.FindLayout(name->get<std::string>())
                                            : nullptr;
            if (!layout) throw Engine::TemplateError("LevelWorld template: no field layout " + record.dump());
            Engine::SceneObject& root = scene.CreateObject(layout->Name, parent);
            root.AddComponent<PlayField>(*layout, content);
            return root;
        });
    for (const auto& [name, layout] : content.Layouts())
        templates.DefineTemplate(name, TemplateKind, {{"layout", name}});
}

void PlayField::Awake() {
    // The spawn points become child objects, so the spawner reads them as
    // transforms that follow the world object wherever it is placed.
    Engine::SceneObject& self = Object();
    ArenaWalls::Build(self, _layout);
    // Emptying the list first keeps it to the transforms of the children created below, in layout
    // order.
    harvesterSpawnDots.clear();
    for (std::size_t i = 0; i < _layout.harvesterSpawnDots.size(); ++i) {
        const HarvesterSpawnDot& dot = _layout.harvesterSpawnDots[i];
        Engine::SceneObject& child =
            self.GetScene().CreateObject("HarvesterSpawnDot_" + std::to_string(i + 1), &self);
        child.GetTransform().SetLocalPosition(dot.Position);
        child.GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(dot.Yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        harvesterSpawnDots.push_back(&child.GetTransform());
    }
    _boosterMarkers.clear();
    for (std::size_t i = 0; i < _layout._boosterBounds.size(); ++i) {
        const AABB2D& area = _layout._boosterBounds[i];
        Engine::SceneObject& child =
            self.GetScene().CreateObject("BoosterSpawningBounds_" + std::to_string(i + 1), &self);
        child.GetTransform().SetLocalPosition(area.CenterAs3D());
        // The marker's scale carries the size of the area: a 6 by 4 area becomes (6, 1, 4), with
        // the ground plane's y placed on world z.
        child.GetTransform().SetLocalScale({area.Size().x, 1.0f, area.Size().y});
        _boosterMarkers.push_back(&child.AddComponent<BoosterSpawningBounds>());
    }
}

// Plants every group of dots: first the kinds the level lists, one group each, then a random kind
// of the level for each group left over. Group and kind are both picked at random, so changing the
// order of the draws changes the field a given seed yields. An unknown level or a missing entity
// world throws before anything is created; a later error can leave some groups already planted.
void PlayField::GenerateField(Progress::LevelsSettings& levelsSettings, const std::string& levelId) {
    const Progress::LevelData* level = levelsSettings.GetLevelData(levelId);
    if (!level) throw std::invalid_argument("GenerateField: no level with id \"" + levelId + "\"");
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    if (!world) throw std::logic_error("GenerateField: there is no default entity world");
    ECS::EntityManager& em = world->GetEntityManager();
    ECS::EntityCommandBuffer& ecb =
        world->GetOrCreateSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>()->ECB();

    // Load-time checks refuse such a level; this guards content that skipped them.
    const std::vector<Progress::LevelPlantInfo>& listed = level->LevelPlants();
    // Each listed kind uses up one group, so with more kinds than groups the draw below would run
    // on an empty list.
    if (listed.size() > groupsPlantsSpawnDots.size())
        throw Progress::ContentError(_layout.File, "PlayField.groupsPlantsSpawnDots",
                                     "level " + levelId + " lists " + std::to_string(listed.size()) +
                                         " plant kinds but the field has only " +
                                         std::to_string(groupsPlantsSpawnDots.size()) + " groups");

    // Set up the plants: each listed kind in a group drawn at random, then the rest.
    Buffer.clear();
    for (const GroupPlantsSpawnDots& g : groupsPlantsSpawnDots)
        Buffer.push_back(&g);
    _spawnedPlants.clear();
    for (const Progress::LevelPlantInfo& entry : listed) {
        // Draws without replacement: with groups A, B and C, an index of 1 plants B and leaves A
        // and C for the next kind. The index must stay below the list's size, as it is used
        // directly and for the erase.
        const int index = Engine::Random::Range(0, static_cast<int>(Buffer.size()));
        const GroupPlantsSpawnDots* group = Buffer[static_cast<std::size_t>(index)];
        FillGroupWithPlantTile(TileFor(*entry.PlantData, levelId), *group, em, ecb);
        Buffer.erase(Buffer.begin() + index);
        AddSpawnedPlant(entry.PlantData);
    }
    SharedRandom rng;
    // Kinds may repeat here, both among these groups and with the listed ones; AddSpawnedPlant
    // keeps each kind once.
    for (const GroupPlantsSpawnDots* group : Buffer) {
        const Progress::PlantData* kind = levelsSettings.GetLevelRandomPlant(levelId, rng);
        if (!kind)
            throw Progress::ContentError(_layout.File, "", "level " + levelId + " has no plant kind to grow");
        AddSpawnedPlant(kind);
        FillGroupWithPlantTile(TileFor(*kind, levelId), *group, em, ecb);
    }
    Buffer.clear();
    // Listeners receive a pointer to the member list, not a copy, and the next GenerateField call
    // empties and refills that list.
    Core::Hub::SpawnedPlants.Fire(&_spawnedPlants);

    _aiCount = level->BotsCount();
    // Reading the areas from the markers picks up whatever they report now, instead of the
    // layout's figures. Without a prior Awake there are no markers and the list ends up empty.
    _boosterBounds.clear();
    for (const BoosterSpawningBounds* marker : _boosterMarkers)
        _boosterBounds.push_back(marker->Bounds());
    // Sent after the bot count and booster areas are filled in, so a listener that reacts at once
    // finds both up to date.
    Core::Hub::LevelGenerated.OnNext(level);
    Core::Hub::BoosterBoundsReady.OnNext(&_boosterBounds);
}

// Turns a missing tile into an error that names level and kind, so callers can use the reference
// without a check.
const PlantsTile& PlayField::TileFor(const Progress::PlantData& kind, const std::string& levelId) const {
    const PlantsTile* tile = _content.TileOf(kind);
    if (!tile)
        throw Progress::ContentError(_layout.File, "",
                                     "level " + levelId + ": plant kind " + kind.Id() +
                                         " has no loaded tile template \"" + kind.PlantTilePrefab() + "\"");
    return *tile;
}

// Keeps the order of first appearance: adding A, B, A leaves A, B. Kinds are compared by pointer,
// not by id.
void PlayField::AddSpawnedPlant(const Progress::PlantData* kind) {
    if (std::find(_spawnedPlants.begin(), _spawnedPlants.end(), kind) == _spawnedPlants.end())
        _spawnedPlants.push_back(kind);
}

// Stamps the tile on every dot of the group. The entities are created directly, so their handles
// are real and usable in the recorded commands, while component values wait for the playback of
// ecb.
void PlayField::FillGroupWithPlantTile(const PlantsTile& tile, const GroupPlantsSpawnDots& dots,
                                       ECS::EntityManager& em, ECS::EntityCommandBuffer& ecb) {
    const Progress::PlantData& kind = *tile.PlantData;
    // The archetype has to contain each component set below, because the commands set values and
    // do not add components, apart from the rebuild request.
    const ECS::EntityArchetype archetype = PlantArchetype::GetCreateArchetype(kind, em);
    const HarvestableData harvestable{kind.ResourceId()};
    const RadiusData radius{kind.Radius()};
    const bool inclinable = kind.CanBeInclined();
    const std::vector<Field::PlantSpawnData>& plants = tile.PlantSpawnData();
    const glm::mat4 toWorld = Object().GetTransform().LocalToWorldMatrix();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);

    for (const PlantsSpawnDot& dot : dots.spawnDots) {
        // The dot turns the tile's layout; each plant keeps its authored rotation.
        const glm::vec3 origin = glm::vec3(toWorld * glm::vec4(dot.spawnDot, 1.0f));
        // Rotates about the dot, then moves to it. With the world object at the origin, a dot at
        // (10, 0, 5) with angle 90 puts a plant at local (1, 0, 0) on world (10, 0, 4).
        const glm::mat4 parent =
            glm::rotate(glm::translate(glm::mat4(1.0f), origin), glm::radians(dot.angle), up);
        // The list is sized first because its length tells CreateEntities how many to make; entity
        // i then belongs to plant i. Reusing the member spares an allocation for each dot.
        _tileEntities.resize(plants.size());
        em.CreateEntities(archetype, _tileEntities);
        for (std::size_t i = 0; i < plants.size(); ++i) {
            const ECS::Entity e = _tileEntities[i];
            const Field::PlantSpawnData& spawn = plants[i];
            const glm::vec3 world = glm::vec3(parent * glm::vec4(spawn.SpawnPoint.LocalPosition, 1.0f));
            const glm::quat rotation = spawn.SpawnPoint.LocalRotation;
            // Built from position and rotation only; the authored scale is not part of it.
            const glm::mat4 trs = glm::translate(glm::mat4(1.0f), world) * glm::mat4_cast(rotation);
            ecb.SetComponent(e, harvestable);
            ecb.SetSharedComponent(e, InstancedMeshData{spawn.Mesh, spawn.Material});
            ecb.SetComponent(e, TRSData{trs});
            ecb.SetComponent(e, Position2D(world));
            ecb.SetComponent(e, radius);
            // Only kinds that bend are required to have these two components in their layout, so
            // setting them on others could fail. The upright rotation is stored along with the
            // bending limits.
            if (inclinable) {
                ecb.SetComponent(e, InclinationData{kind.InclinationSettings().MaxInclinationAngle(),
                                                    kind.InclinationSettings().InclinationBias(), rotation});
                ecb.SetComponent(e, Position{world});
            }
        }
        // Both totals are reported once per dot: a tile of 100 plants costing 300, stamped on
        // three dots, reports 300 plants and a cost of 900.
        Core::ResourcesSystem::TrackPlants(static_cast<std::int64_t>(_tileEntities.size()));
        _tileEntities.clear();
        Core::ResourcesSystem::TrackCost(tile.TotalPlantCost());
    }
    // Recorded after the plants' values, so on playback the request appears once those are in
    // place. Each group makes one request.
    const ECS::Entity request = ecb.CreateEntity();
    ecb.AddComponent<RebuildHarvestableRequest>(request);
}

// Answers from the colliders and zones handed to m_Bounds by the constructor, so it does not
// depend on the wall objects built in Awake.
bool PlayField::CheckPointInBounds(glm::vec3 position, float radius, glm::vec3& fixedPosition) {
    return m_Bounds.CheckPointInBounds(position, radius, fixedPosition);
}

void PlayField::CheckWalls(std::optional<CloseWalls>& walls, glm::vec3 position, float radius) {
    m_Bounds.GetNearestWalls(walls, position, radius);
}

Box3D PlayField::GetWorldBounds() {
    return m_Bounds.GetOuterWalls();
}

} // namespace Field
