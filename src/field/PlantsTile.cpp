/*
 * Produces and reads tile templates: a generator lays one kind of plant on a jittered grid, a
 * writer turns the tile into JSON, and a reader checks that JSON before a match uses it. Authoring
 * runs ReadAuthoring, then GenerateTile, then ToJson; loading runs Load or FromJson, which itself
 * starts with ReadAuthoring. The spawn list and the total cost belong together: the generator
 * grows them in step, and the reader refuses a tile where they disagree. Meshes and materials are
 * not written to the document, so they are resolved again at each load.
 */
#include "field/PlantsTile.h"

#include "field/FieldContentReads.h"
#include "field/IPlantModelSource.h"
#include "field/SharedRandom.h"
#include "progress/ContentNode.h"
#include "progress/PlantData.h"

#include <glm/gtc/constants.hpp>

#include <stdexcept>

namespace Field {

using nlohmann::json;
using Progress::ContentNode;
using Progress::EPlantModifier;
using Progress::PlantModifier;

namespace {

// Compares the full name with each of the kind's variants, so a kind without variants accepts
// nothing.
bool IsVariantOf(const Progress::PlantData& kind, const std::string& prefab) {
    for (const Progress::PlantPrefab& p : kind.PlantPrefabs())
        if (p.plantPrefab == prefab) return true;
    return false;
}

} // namespace

void PlantsTile::Clear() {
    _plantSpawnData.clear();
    _totalPlantCost = 0;
}

// Clears first, so an early return or a missing kind leaves an empty tile at cost zero instead of
// the previous layout. For each plant the random draws run in a fixed order: variant, jitter x,
// jitter z, then one value per modifier. Adding or reordering a draw changes the tile that a given
// seed produces.
void PlantsTile::GenerateTile() {
    Clear();
    // Returns before the division by this count below; an empty grid needs no plant kind either.
    if (plantsCountX <= 0) return;
    if (!PlantData) throw std::logic_error("tile " + Name + ": no plant kind to generate from");
    if (PlantData->PlantPrefabs().empty())
        throw std::logic_error("tile " + Name + ": plant kind " + PlantData->Id() +
                               " has no visual variants");

    SharedRandom rng;
    // With the default 4 by 4 tile and 10 plants a side the step is 0.4, so unjittered positions
    // run from 0.2 - 2 = -1.8 to 1.8. A delta of 0.5 moves each by up to 0.25, more than half a
    // step, so neighbours can swap order and an edge plant can reach 2.05, just past the tile's
    // edge at 2.
    const float stepX = sizeX / static_cast<float>(plantsCountX);
    const float stepZ = sizeZ / static_cast<float>(plantsCountZ);
    const float halfDelta = delta / 2.0f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < plantsCountX; ++i) {
        for (int j = 0; j < plantsCountZ; ++j) {
            Field::PlantSpawnData plant;
            plant.Prefab = PlantData->GetPlantPrefab(rng);
            // Jitter x is drawn before jitter z.
            const float jitterX = rng.Range(-halfDelta, halfDelta);
            const float jitterZ = rng.Range(-halfDelta, halfDelta);
            plant.SpawnPoint.LocalPosition = {
                stepX / 2.0f + stepX * static_cast<float>(i) - sizeX / 2.0f + jitterX, 0.0f,
                stepZ / 2.0f + stepZ * static_cast<float>(j) - sizeZ / 2.0f + jitterZ};
            // The variant's own pose is upright and unscaled, so adding to its yaw is
            // a turn about world up and adding to its scale starts from one.
            float yaw = 0.0f;
            glm::vec3 scale(1.0f);
            // Modifiers add up: two rotations of 10 and 20 degrees give a yaw of 30. Any type
            // other than Rotate counts as scale and adds the same amount to all three axes, so a
            // draw of -0.2 gives 0.8.
            for (const PlantModifier& m : PlantData->PlantModifiers()) {
                const float value = rng.Range(m.valueFrom, m.valueTo);
                if (m.plantModifierType == EPlantModifier::Rotate)
                    yaw += value;
                else
                    scale += glm::vec3(value);
            }
            plant.SpawnPoint.LocalRotation = glm::angleAxis(glm::radians(yaw), up);
            plant.SpawnPoint.LocalScale = scale;
            _plantSpawnData.push_back(std::move(plant));
            // Adding the cost once per plant gives count times cost, the product FromJson later
            // demands.
            _totalPlantCost += PlantData->PlantCost();
        }
    }
}

PlantsTile PlantsTile::Load(const std::string& path, const PlantLookup& plants, IPlantModelSource* models) {
    return FromJson(ContentNode::ParseFile(path), path, plants, models);
}

// Leaves the spawn list empty and the total cost at zero, even when the document carries both. On
// return PlantData is set; the tile keeps only a pointer, so the plant kind must outlive it.
PlantsTile PlantsTile::ReadAuthoring(const json& doc, const std::string& file, const PlantLookup& plants) {
    const ContentNode root(doc, file);
    root.OnlyKeys({"name", "PlantsTile"});
    PlantsTile tile;
    tile.Name = root.Required("name").Id();
    if (!root.Has("PlantsTile"))
        throw Progress::ContentError(root.File(), "PlantsTile",
                                     "tile template " + tile.Name + " carries no PlantsTile");

    const ContentNode pt = root.Required("PlantsTile");
    // The last two keys are not read here but are listed because a finished template carries them
    // too.
    pt.OnlyKeys({"seed", "sizeX", "sizeZ", "plantsCountX", "plantsCountZ", "delta", "plantData",
                 "totalPlantCost", "plantSpawnData"});
    if (pt.Has("seed")) {
        const ContentNode seed = pt.Required("seed");
        // Parsed JSON marks only whole numbers without a minus sign as unsigned, so -1 and 1.5 are
        // refused. A document built in code must store the seed as an unsigned type as well.
        // Without the key the seed stays 1.
        if (!seed.Value().is_number_unsigned())
            seed.Fail("expected a whole number of 0 or more, found " + seed.Shown());
        tile._seed = seed.Value().get<std::uint64_t>();
    }
    tile.sizeX = pt.Float("sizeX", tile.sizeX);
    tile.sizeZ = pt.Float("sizeZ", tile.sizeZ);
    tile.plantsCountX = pt.Int("plantsCountX", tile.plantsCountX);
    tile.plantsCountZ = pt.Int("plantsCountZ", tile.plantsCountZ);
    tile.delta = pt.Float("delta", tile.delta);

    const ContentNode kindNode = pt.Required("plantData");
    // An empty lookup function would throw when called, so it is treated as finding nothing and
    // ends in the same error as an unknown id.
    tile.PlantData = plants ? plants(kindNode.Id()) : nullptr;
    if (!tile.PlantData) kindNode.Fail("unknown plant kind " + kindNode.Shown());
    return tile;
}

// ReadAuthoring runs first, so the plant kind is known before the variants and the cost are
// checked against it.
PlantsTile PlantsTile::FromJson(const json& doc, const std::string& file, const PlantLookup& plants,
                                IPlantModelSource* models) {
    PlantsTile tile = ReadAuthoring(doc, file, plants);
    const std::string& kindId = tile.PlantData->Id();
    const ContentNode pt = ContentNode(doc, file).Required("PlantsTile");
    // A missing list and an empty one are both refused, so a loaded tile has at least one plant.
    if (!pt.Has("plantSpawnData") || pt.Required("plantSpawnData").Size() == 0)
        pt.Fail("tile template " + tile.Name +
                " has no tile data (plantSpawnData); generate it with tools/fieldgen");
    const ContentNode spawns = pt.Required("plantSpawnData");
    tile._plantSpawnData.reserve(spawns.Size());
    for (std::size_t i = 0; i < spawns.Size(); ++i) {
        const ContentNode spawn = spawns.At(i);
        spawn.OnlyKeys({"prefab", "position", "rotation", "scale"});
        Field::PlantSpawnData plant;
        const ContentNode prefab = spawn.Required("prefab");
        plant.Prefab = prefab.Id();
        if (!IsVariantOf(*tile.PlantData, plant.Prefab))
            prefab.Fail("not a visual variant of plant kind " + kindId + ": " + prefab.Shown());
        // Without a model source the mesh and material stay null, which is enough for authoring
        // but leaves nothing to draw.
        if (models && !models->TryGetPlantModel(plant.Prefab, plant.Mesh, plant.Material))
            prefab.Fail("no plant model named " + prefab.Shown());
        plant.SpawnPoint.LocalPosition = ReadVec3(spawn.Required("position"));
        // Rotation and scale are optional: a plant without them keeps the upright, unscaled
        // defaults of TileSpawnPoint.
        if (spawn.Has("rotation")) plant.SpawnPoint.LocalRotation = ReadQuat(spawn.Required("rotation"));
        if (spawn.Has("scale")) plant.SpawnPoint.LocalScale = ReadVec3(spawn.Required("scale"));
        tile._plantSpawnData.push_back(std::move(plant));
    }

    const ContentNode cost = pt.Required("totalPlantCost");
    tile._totalPlantCost = cost.Long();
    // Every harvest percentage divides by the sum of these; a tile authored under
    // an older plant cost would skew them all, so it must be generated again.
    const std::int64_t expected =
        static_cast<std::int64_t>(tile._plantSpawnData.size()) * tile.PlantData->PlantCost();
    // For example, 100 plants authored at cost 3 store 300; once the kind costs 4 the expected sum
    // is 400 and the tile is refused.
    if (tile._totalPlantCost != expected)
        cost.Fail("is " + cost.Shown() + " but " + std::to_string(tile._plantSpawnData.size()) +
                  " plants of kind " + kindId + " cost " + std::to_string(expected) +
                  "; generate the tile again with tools/fieldgen");
    return tile;
}

// Uses the ordered JSON type, so keys are written in the order given here rather than
// alphabetically.
nlohmann::ordered_json PlantsTile::ToJson() const {
    using json = nlohmann::ordered_json;
    // Starting from an explicit array makes a tile without plants write an empty list instead of
    // null.
    json spawns = json::array();
    for (const Field::PlantSpawnData& p : _plantSpawnData)
        spawns.push_back({{"prefab", p.Prefab},
                          {"position", WriteVec(p.SpawnPoint.LocalPosition)},
                          {"rotation", WriteQuat(p.SpawnPoint.LocalRotation)},
                          {"scale", WriteVec(p.SpawnPoint.LocalScale)}});
    json pt = {{"seed", _seed},
               {"sizeX", Tidy(sizeX)},
               {"sizeZ", Tidy(sizeZ)},
               {"plantsCountX", plantsCountX},
               {"plantsCountZ", plantsCountZ},
               {"delta", Tidy(delta)},
               {"plantData", PlantData ? PlantData->Id() : std::string()},
               {"totalPlantCost", _totalPlantCost},
               {"plantSpawnData", std::move(spawns)}};
    return {{"name", Name}, {"PlantsTile", std::move(pt)}};
}

} // namespace Field
