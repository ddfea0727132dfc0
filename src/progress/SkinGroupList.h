#pragma once
// Every skin group the game ships, the default one (always unlocked) among
// them, and the explosion colour gradients skins name. Loaded from
// assets/skins/: skin_groups.json lists the groups in display order, names the
// default and holds the gradient presets; <group id>.json holds one group
// with its variants. Everything is checked at load (file, key path, value).
#include "progress/FixedString.h"
#include "progress/ParticleGradientPreset.h"
#include "progress/SkinGroup.h"

#include <glm/vec4.hpp>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Progress {

class LevelsSettings;

class SkinGroupList {
public:
    // Folder under the assets folder, and the list file in it.
    static constexpr const char* Folder = "skins";
    static constexpr const char* ListFile = "skin_groups.json";

    SkinGroupList() = default;
    SkinGroupList(const SkinGroupList&) = delete;
    SkinGroupList& operator=(const SkinGroupList&) = delete;

    // Reads and checks the list and every group file of dir (the skins folder).
    // Throws ContentError naming file, key path and value: unknown keys, empty
    // or too long ids, an id used twice (groups, or skins across groups), a
    // group without variants, groups with different numbers of variants (rivals
    // get the same variant index in any group), a bad colour, a gradient that
    // is not a preset, a default group that is not listed.
    static void Load(const std::filesystem::path& dir, SkinGroupList& out);
    // Every level's granted group must be a group of this list; the error names
    // levelsFile and the level's key.
    void CheckLevels(const LevelsSettings& levels, const std::string& levelsFile) const;
    // What a skin's model is for.
    enum class ModelUse { Body, Reel, Truck, Drone };
    // Checks every skin's body, reel, truck and drone model: problem(model, use) tells
    // what is wrong with it (empty when nothing is: for example, the model
    // library has it, with the harvester's colour slot where the template
    // expects it); the ContentError names the group file, the skin's key and the model.
    void CheckModels(const std::function<std::string(const std::string& model, ModelUse use)>& problem) const;

    // Adds a group (tests and the loader); the first one added is the default until SetDefault.
    SkinGroup& AddGroup(std::string id);
    void SetDefault(SkinGroup& group) { _defaultSkinGroup = &group; }

    SkinGroup* DefaultSkinGroup() const { return _defaultSkinGroup; }
    const std::deque<SkinGroup>& AllGroups() const { return _skinGroups; }
    std::deque<SkinGroup>& AllGroups() { return _skinGroups; }
    // A uniformly drawn group (nullptr when there is none).
    SkinGroup* PickRandom();
    // Builds the id lookup once (a later duplicate id would win; the loader refuses duplicates).
    void Initialize();
    SkinGroup* GetGroupById(std::string_view id);

    // A destruction gradient preset by name, or nullptr.
    const ParticleGradientPreset* DestructionGradient(const std::string& name) const;
    std::map<std::string, ParticleGradientPreset> _destructionGradients;

private:
    SkinGroup* _defaultSkinGroup = nullptr;
    std::deque<SkinGroup> _skinGroups;
    bool _isInitialized = false;
    std::unordered_map<FixedString512, SkinGroup*> _lookup;
    // Where each skin was read (file and key path) by skin id, for the later model checks.
    struct Source {
        std::string File;
        std::string Path;
    };
    std::map<std::string, Source> _sources;
};

} // namespace Progress
