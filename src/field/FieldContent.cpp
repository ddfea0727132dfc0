/*
 * Walks the levels in order, loads the field layout each one names and the tile of each plant kind
 * it lists, and throws at the first mismatch. Layouts and tiles are kept in maps by name, so
 * levels that share one read its file once. The finders look into those maps and answer nullptr
 * for an unknown name, and PlantCountRange combines a level's layout and tiles into bounds on the
 * plant count. Plant kinds are compared by address, so tiles must be resolved against the same
 * GameContent as the levels.
 */
#include "field/FieldContent.h"

#include "field/PlantArchetype.h"
#include "progress/ContentError.h"
#include "progress/GameContent.h"
#include "progress/LevelData.h"
#include "progress/PlantData.h"

#include <algorithm>

namespace Field {

namespace fs = std::filesystem;
using Progress::ContentError;

namespace {

// Finds the kind's position by address to build a key such as plants[2] for error messages. A kind
// that is not an element of content.Plants is named by its id instead.
std::string PlantPath(const Progress::GameContent& content, const Progress::PlantData* kind) {
    std::size_t i = 0;
    for (const Progress::PlantData& p : content.Plants) {
        if (&p == kind) return "plants[" + std::to_string(i) + "]";
        ++i;
    }
    return "plants[id=" + kind->Id() + "]";
}

} // namespace

std::unique_ptr<FieldContent> FieldContent::Load(const fs::path& assetsDir,
                                                 const Progress::GameContent& content,
                                                 IPlantModelSource* models) {
    auto out = std::make_unique<FieldContent>();
    const std::string levelsFile = (assetsDir / Progress::GameContent::LevelsFile).string();
    const std::string plantsFile = (assetsDir / Progress::GameContent::PlantsFile).string();
    // PlantsTile::Load gets this to turn a plant id into a kind of the content being checked,
    // which lets loadTile compare the result with &kind.
    const auto lookup = [&](const std::string& id) { return content.FindPlant(id); };

    // Tile of one kind, loaded once; the kind names it and it must grow that kind.
    const auto loadTile = [&](const Progress::PlantData& kind) {
        const std::string at = PlantPath(content, &kind);
        const std::string& name = kind.PlantTilePrefab();
        if (name.empty())
            throw ContentError(plantsFile, at + ".plantTilePrefab",
                               "plant kind " + kind.Id() + " names no tile template");
        if (out->_tiles.count(name)) return;
        const fs::path file = assetsDir / TilesFolder / (name + ".json");
        if (!fs::is_regular_file(file))
            throw ContentError(plantsFile, at + ".plantTilePrefab",
                               "plant kind " + kind.Id() + ": no tile template file " + file.string());
        PlantsTile tile = PlantsTile::Load(file.string(), lookup, models);
        // The map key is the file name here, while AddTile uses the tile's own Name; the two must
        // agree for lookups to work alike.
        if (tile.Name != name)
            throw ContentError(file.string(), "name",
                               "is \"" + tile.Name + "\" but the file is named \"" + name + "\"");
        if (tile.PlantData != &kind)
            throw ContentError(file.string(), "PlantsTile.plantData",
                               "grows plant kind " + tile.PlantData->Id() + ", but kind " + kind.Id() +
                                   " names this tile");
        // Reached once the checks above have passed, so a tile that fails one is not stored.
        out->_tiles.emplace(name, std::move(tile));
    };

    const std::vector<Progress::LevelData>& levels = content.Levels.Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Progress::LevelData& level = levels[i];
        const std::string at = "levels[" + std::to_string(i) + "]";
        const std::string& world = level.LevelWorldPrefab();
        if (world.empty())
            throw ContentError(levelsFile, at + ".levelWorldPrefab",
                               "level " + level.LevelId() + " names no field layout");
        // A layout is loaded for the first level that names it. The checks after this block run
        // for every level, since they depend on the level's own plant list.
        if (!out->_layouts.count(world)) {
            const fs::path file = assetsDir / FieldsFolder / (world + ".json");
            if (!fs::is_regular_file(file))
                throw ContentError(levelsFile, at + ".levelWorldPrefab",
                                   "level " + level.LevelId() + ": no field layout file " + file.string());
            FieldLayout layout = FieldLayout::Load(file.string());
            if (layout.Name != world)
                throw ContentError(file.string(), "name",
                                   "is \"" + layout.Name + "\" but the file is named \"" + world + "\"");
            out->_layouts.emplace(world, std::move(layout));
        }
        const FieldLayout& layout = out->_layouts.find(world)->second;

        // Every listed kind gets a group of its own; with fewer groups some kind
        // would never be grown, so the level cannot be played as designed.
        const std::size_t kinds = level.LevelPlants().size();
        const std::size_t groups = layout.groupsPlantsSpawnDots.size();
        if (kinds == 0)
            throw ContentError(levelsFile, at + ".plants",
                               "level " + level.LevelId() + " grows no plant kinds");
        // For example, three kinds on a field with two groups fail here, while two kinds on three
        // groups pass.
        if (kinds > groups)
            throw ContentError(levelsFile, at + ".plants",
                               "level " + level.LevelId() + " lists " + std::to_string(kinds) +
                                   " plant kinds but its field " + world + " has only " +
                                   std::to_string(groups) + " groups");
        for (std::size_t k = 0; k < kinds; ++k) {
            const Progress::PlantData* kind = level.LevelPlants()[k].PlantData;
            if (!kind)
                throw ContentError(levelsFile, at + ".plants[" + std::to_string(k) + "]",
                                   "level " + level.LevelId() + " lists a plant kind that does not exist");
            const std::string problem = PlantArchetype::CheckLayout(*kind);
            if (!problem.empty())
                throw ContentError(plantsFile, PlantPath(content, kind),
                                   "plant kind " + kind->Id() + ": " + problem);
            loadTile(*kind);
        }
    }
    return out;
}

// The pointer refers to the entry inside the map. It stays valid when other names are added, and
// AddLayout with the same name replaces the content behind it.
const FieldLayout* FieldContent::FindLayout(const std::string& name) const {
    auto it = _layouts.find(name);
    return it == _layouts.end() ? nullptr : &it->second;
}

const PlantsTile* FieldContent::FindTile(const std::string& name) const {
    auto it = _tiles.find(name);
    return it == _tiles.end() ? nullptr : &it->second;
}

const PlantsTile* FieldContent::TileOf(const Progress::PlantData& kind) const {
    return FindTile(kind.PlantTilePrefab());
}

// Multiplies the plant counts of the smallest and the largest tile by the layout's dots. With
// tiles of 4 and 6 plants and 10 dots the result is {40, 60}. An unknown layout gives {0, 0}.
std::pair<long long, long long> FieldContent::PlantCountRange(const Progress::LevelData& level) const {
    const FieldLayout* layout = FindLayout(level.LevelWorldPrefab());
    if (!layout) return {0, 0};
    // -1 marks that no kind has been seen yet; starting at 0 would hold the minimum at 0 for good.
    long long fewest = -1, most = 0;
    for (const Progress::LevelPlantInfo& p : level.LevelPlants()) {
        const PlantsTile* tile = p.PlantData ? TileOf(*p.PlantData) : nullptr;
        // A missing kind or tile counts as 0 plants, which pulls the lower bound down to 0.
        const long long n = tile ? static_cast<long long>(tile->PlantSpawnData().size()) : 0;
        fewest = fewest < 0 ? n : std::min(fewest, n);
        most = std::max(most, n);
    }
    const long long dots = layout->DotCount();
    // With no plants listed fewest is still -1, and the clamp turns the range into {0, 0}.
    return {std::max(fewest, 0LL) * dots, most * dots};
}

} // namespace Field
