#pragma once
// A tile template (assets/tiles/<name>.json): a square patch of plants of one
// kind that field generation stamps onto every spawn dot of a group. The
// authoring fields say how the tile is laid out; the spawn data and total cost
// are what the authoring tool wrote from them and what a match reads.
#include "field/PlantSpawnData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Progress {
class PlantData;
}

namespace Field {

class IPlantModelSource;

class PlantsTile {
public:
    // Finds a plant kind by id; nullptr when there is none.
    using PlantLookup = std::function<const Progress::PlantData*(const std::string& id)>;

    std::string Name;        // the template's name (its file name without .json)
    std::uint64_t _seed = 1; // authoring: the shared generator is seeded with it before GenerateTile
    float sizeX = 4.0f;      // tile extent along local x
    float sizeZ = 4.0f;      // tile extent along local z
    std::int32_t plantsCountX = 10;
    std::int32_t plantsCountZ = 10;
    float delta = 0.5f; // jitter span of a plant position
    const Progress::PlantData* PlantData = nullptr;
    std::int64_t _totalPlantCost = 0;
    std::vector<Field::PlantSpawnData> _plantSpawnData;

    // Sum of the costs of the tile's plants, as authored.
    std::int64_t TotalPlantCost() const { return _totalPlantCost; }
    // One entry per plant of the tile, as authored.
    const std::vector<Field::PlantSpawnData>& PlantSpawnData() const { return _plantSpawnData; }

    // Authoring: lays the plants out on a jittered grid, choosing each plant's
    // variant and applying the kind's rotation and scale modifiers, drawing from
    // the shared generator (Engine::Random). Needs PlantData with at least one variant.
    void GenerateTile();
    // Authoring: forgets every placed plant and the total cost.
    void Clear();

    // Reads and checks a template: it must carry a "PlantsTile" with spawn data
    // whose variants belong to its kind and whose total cost matches the kind's
    // plant cost. models (may be null, e.g. in the authoring tool) resolves each
    // variant's mesh and material. Throws Progress::ContentError naming file and key.
    static PlantsTile FromJson(const nlohmann::json& doc, const std::string& file, const PlantLookup& plants,
                               IPlantModelSource* models);
    static PlantsTile Load(const std::string& path, const PlantLookup& plants, IPlantModelSource* models);
    // Reads only the authoring fields (name, seed, sizes, counts, delta, kind):
    // what the authoring tool needs to generate the tile data afresh.
    static PlantsTile ReadAuthoring(const nlohmann::json& doc, const std::string& file,
                                    const PlantLookup& plants);
    // The document FromJson reads.
    nlohmann::ordered_json ToJson() const;
};

} // namespace Field
