#pragma once
// The field data of every level: the field layouts the levels name and the tile
// templates of every plant kind they grow, loaded at start-up and checked
// against each other, so a match never starts on broken content. A failure is a
// Progress::ContentError naming the file and key, and the level, group or plant
// kind at fault.
#include "field/FieldLayout.h"
#include "field/PlantsTile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Progress {
class GameContent;
class LevelData;
class PlantData;
} // namespace Progress

namespace Field {

class IPlantModelSource;

class FieldContent {
public:
    // Folders under the assets folder.
    static constexpr const char* FieldsFolder = "fields";
    static constexpr const char* TilesFolder = "tiles";

    // Loads assets/fields/<levelWorldPrefab>.json of every level and
    // assets/tiles/<plantTilePrefab>.json of every kind a level grows. models
    // resolves the plants' meshes and materials (may be null where nothing is drawn).
    static std::unique_ptr<FieldContent> Load(const std::filesystem::path& assetsDir,
                                              const Progress::GameContent& content,
                                              IPlantModelSource* models);

    // Content made in code (tools, tests): adds or replaces by name.
    void AddLayout(FieldLayout layout) {
        auto name = layout.Name;
        _layouts.insert_or_assign(std::move(name), std::move(layout));
    }
    void AddTile(PlantsTile tile) {
        auto name = tile.Name;
        _tiles.insert_or_assign(std::move(name), std::move(tile));
    }

    // The layout of that name (a level's world template), or nullptr.
    const FieldLayout* FindLayout(const std::string& name) const;
    // The tile template of that name, or nullptr.
    const PlantsTile* FindTile(const std::string& name) const;
    // The tile a plant kind is grown from, or nullptr.
    const PlantsTile* TileOf(const Progress::PlantData& kind) const;
    const std::map<std::string, FieldLayout, std::less<>>& Layouts() const { return _layouts; }

    // Bounds on the plants a generated field of level holds, whichever of its
    // kinds generation assigns to each group: every dot grows the smallest tile
    // of the level's kinds at the fewest, the largest at the most.
    std::pair<long long, long long> PlantCountRange(const Progress::LevelData& level) const;

private:
    std::map<std::string, FieldLayout, std::less<>> _layouts;
    std::map<std::string, PlantsTile, std::less<>> _tiles;
};

} // namespace Field
