#pragma once
// The behaviour on a level's world object: lays out the level's crop as plant
// entities, answers the harvesters' bounds questions through the arena bounds,
// lists the harvester spawn points and holds the level's rival count and
// booster areas.
#include "core/IPlayField.h"
#include "engine/ecs/Entity.h"
#include "engine/scene/Behaviour.h"
#include "field/AABB2D.h"
#include "field/BoundsManager.h"
#include "field/GroupPlantsSpawnDots.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ECS {
class EntityCommandBuffer;
class EntityManager;
} // namespace ECS

namespace Engine {
class TemplateRegistry;
class Transform;
} // namespace Engine

namespace Progress {
class LevelsSettings;
class PlantData;
} // namespace Progress

namespace Field {

class BoosterSpawningBounds;
class FieldContent;
class FieldLayout;
class PlantsTile;

class PlayField : public Engine::Behaviour, public Core::IPlayField {
public:
    // Template kind of a level's world object.
    static constexpr const char* TemplateKind = "LevelWorld";
    // Registers the kind and one template per layout of content, named like the
    // layout (a level's levelWorldPrefab): it builds the world object with its PlayField.
    static void RegisterTemplates(Engine::TemplateRegistry& templates, const FieldContent& content);

    // layout: the level's field layout; content: where the tile templates of the
    // plant kinds are found. Both must outlive the behaviour.
    PlayField(const FieldLayout& layout, const FieldContent& content);

    // Lays out the whole field of levelId: every group is filled with tiles of
    // one plant kind, each listed kind of the level in a group of its own, the
    // remaining groups with random kinds of the level. Plant entities are created
    // at once; their values, and one static-index rebuild request per group,
    // arrive with the next playback of the begin-frame command buffer. Every
    // tile's value is added to the field's total (ResourcesSystem). Publishes
    // Hub.SpawnedPlants, Hub.LevelGenerated, Hub.BoosterBoundsReady in that order.
    void GenerateField(Progress::LevelsSettings& levelsSettings, const std::string& levelId) override;

    // True when a harvester of radius at position is inside the arena; otherwise
    // false with the corrected position in fixedPosition.
    bool CheckPointInBounds(glm::vec3 position, float radius, glm::vec3& fixedPosition);
    // Refreshes the record of walls near a harvester of radius at position.
    void CheckWalls(std::optional<CloseWalls>& walls, glm::vec3 position, float radius);
    // The outer fence's box; for debug drawing.
    Box3D GetWorldBounds();

    // The booster areas as their markers (child objects of the world object) stand now.
    const std::vector<BoosterSpawningBounds*>& BoosterAreaMarkers() const { return _boosterMarkers; }
    // Spawn points of harvesters (child objects of the world object).
    const std::vector<Engine::Transform*>& HarvesterSpawnDots() const { return harvesterSpawnDots; }
    std::int32_t AICount() const { return _aiCount; }
    void SetAICount(std::int32_t count) { _aiCount = count; }
    // The plant kinds placed by the latest GenerateField, in the order they were first placed.
    const std::vector<const Progress::PlantData*>& SpawnedPlants() const { return _spawnedPlants; }
    // The booster areas published by the latest GenerateField.
    const std::vector<AABB2D>& BoosterBounds() const { return _boosterBounds; }
    BoundsManager& Bounds() { return m_Bounds; }

    // Fields in declaration order.
    std::vector<GroupPlantsSpawnDots> groupsPlantsSpawnDots;
    std::vector<Engine::Transform*> harvesterSpawnDots;

private:
    void Awake() override;
    // Fills one group with tiles of kind, recording into ecb.
    void FillGroupWithPlantTile(const PlantsTile& tile, const GroupPlantsSpawnDots& dots,
                                ECS::EntityManager& em, ECS::EntityCommandBuffer& ecb);
    const PlantsTile& TileFor(const Progress::PlantData& kind, const std::string& levelId) const;
    void AddSpawnedPlant(const Progress::PlantData* kind);

    const FieldLayout& _layout;
    const FieldContent& _content;
    BoundsManager m_Bounds;
    std::vector<AABB2D> _boosterBounds;
    std::vector<BoosterSpawningBounds*> _boosterMarkers;
    std::int32_t _aiCount = 0;
    // A set in insertion order: the hub's listeners see the kinds in the order they were placed.
    std::vector<const Progress::PlantData*> _spawnedPlants;
    // Entities of the tile being created; kept to avoid an allocation per tile.
    std::vector<ECS::Entity> _tileEntities;

    // Scratch shared by every play field (one field is generated at a time): the groups not yet filled.
    static std::vector<const GroupPlantsSpawnDots*> Buffer;
};

} // namespace Field
