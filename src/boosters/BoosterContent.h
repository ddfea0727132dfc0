#pragma once
// The booster designer data: the definitions of assets/boosters/boosters.json
// (the catalogue) and the groups of assets/boosters/groups.json, checked at load
// against each other and against the levels' group lists. A failure is a
// Progress::ContentError naming the file, key path and value.
#include "boosters/BoosterDataList.h"
#include "boosters/BoosterGroupData.h"
#include "boosters/BoosterGroupSettings.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Progress {
class LevelData;
}

namespace Boosters {

class BoosterBaseData;

class BoosterContent {
public:
    static constexpr const char* BoostersFile = "boosters/boosters.json";
    static constexpr const char* GroupsFile = "boosters/groups.json";
    // The booster templates (see BoosterTemplates); the definitions name them.
    static constexpr const char* TemplatesFile = "boosters/templates.json";
    // The models a truck multiplier's truck body may name (models/<name>.json).
    static constexpr const char* ModelsFolder = "models";

    // Reads and checks the files; every template a definition names and every group one of levels
    // (as read from assets/levels.json) lists must exist.
    static std::unique_ptr<BoosterContent> Load(const std::filesystem::path& assetsDir,
                                                const std::vector<Progress::LevelData>& levels);

    BoosterContent();
    ~BoosterContent();
    BoosterContent(const BoosterContent&) = delete;
    BoosterContent& operator=(const BoosterContent&) = delete;

    // The catalogue, initialised.
    BoosterDataList& Catalogue() { return _catalogue; }
    const BoosterDataList& Catalogue() const { return _catalogue; }
    // The group of that id, or nullptr.
    const BoosterGroupData* FindGroup(const std::string& id) const;
    const std::deque<BoosterGroupData>& Groups() const { return _groups; }
    // The groups level lists, resolved, in its order (ids already checked at load).
    std::vector<BoosterGroupSettings> GroupsOf(const Progress::LevelData& level) const;

    // Content made in code (tests): takes ownership, adds to the catalogue.
    BoosterBaseData& Add(std::unique_ptr<BoosterBaseData> definition);
    BoosterGroupData& AddGroup(BoosterGroupData group);

private:
    std::vector<std::unique_ptr<BoosterBaseData>> _definitions;
    BoosterDataList _catalogue;
    std::deque<BoosterGroupData> _groups;
};

} // namespace Boosters
