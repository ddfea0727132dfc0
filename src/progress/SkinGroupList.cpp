/*
 * Reads the skin list and the group files into a SkinGroupList, checks them against each other,
 * and finds groups by id or by chance. Load stores the gradient presets first, then the groups in
 * list order, then the default, because the later steps check names against what the earlier ones
 * stored. CheckLevels and CheckModels work on the filled list, the latter with the file and key
 * path noted for each skin. Groups live in a deque, so the pointers to them held by the default,
 * the id lookup and the skins stay valid while more groups are added.
 */
#include "progress/SkinGroupList.h"

#include "engine/app/Random.h"
#include "progress/ContentNode.h"
#include "progress/LevelsSettings.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Progress {

namespace {

// Ids travel in 32-byte fixed strings (SkinIdData, IdentifiedObject::Id): a longer one would be cut.
std::string ShortId(const ContentNode& n) {
    std::string id = n.Id();
    // The limit counts bytes, not letters: in UTF-8 an accented letter takes two or more.
    if (id.size() > FixedString32::Capacity)
        n.Fail("an id holds at most " + std::to_string(FixedString32::Capacity) + " bytes, found " +
               n.Shown());
    return id;
}

void ReadGradients(const ContentNode& root, SkinGroupList& out) {
    ContentNode presets = root.Required("destructionGradients");
    presets.ExpectObject();
    if (presets.Value().empty()) presets.Fail("no gradient presets");
    for (const auto& [name, value] : presets.Value().items()) {
        // The loop walks the raw JSON, so the node's path is put together by hand; errors in a
        // preset then still name its key.
        ContentNode stops(value, presets.File(), presets.Path() + "." + name);
        if (stops.Size() < 2) stops.Fail("a gradient needs at least 2 colours, found " + stops.Shown());
        std::vector<glm::vec4> colours;
        for (std::size_t i = 0; i < stops.Size(); ++i)
            colours.push_back(stops.At(i).Color());
        out._destructionGradients[name] = ParticleGradientPreset(name, colours);
    }
}

// Reads one group file, named after its list entry. The caller passes the same skinSources for
// every group, which is how a skin id repeated in another file is noticed. The places are gathered
// there rather than in the list because SkinGroupList::_sources is private to this free function.
void ReadGroup(const std::filesystem::path& dir, const ContentNode& listEntry, SkinGroupList& out,
               std::map<std::string, std::pair<std::string, std::string>>& skinSources) {
    const std::string id = ShortId(listEntry);
    const std::string file = (dir / (id + ".json")).string();
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    root.OnlyKeys({"id", "skinName", "hasBoost", "boost", "skins"});
    ContentNode idNode = root.Required("id");
    if (idNode.String() != id)
        idNode.Fail("must be the group's name in " + std::string(SkinGroupList::ListFile) + " (\"" + id +
                    "\"), found " + idNode.Shown());
    SkinGroup& group = out.AddGroup(id);
    group._skinName = root.Required("skinName").Id();
    group._hasBoost = root.Bool("hasBoost", false);
    // A boost may be described while hasBoost is false; only the reverse, hasBoost without a
    // boost, is refused.
    if (root.Has("boost")) {
        ContentNode boost = root.Required("boost");
        boost.OnlyKeys({"description", "percentage"});
        group._boost._description = boost.Required("description").Id();
        group._boost._percentage = boost.Float("percentage", group._boost._percentage);
        if (group._boost._percentage < 0)
            boost.Required("percentage")
                .Fail("must not be negative, found " + boost.Required("percentage").Shown());
    } else if (group._hasBoost) {
        root.Required("hasBoost").Fail("true, but the group has no boost");
    }

    ContentNode skins = root.Required("skins");
    if (skins.Size() == 0) skins.Fail("a group needs at least one skin");
    // Rivals get a variant index drawn for any group: every group has as many variants as the first.
    const SkinGroup& first = out.AllGroups().front();
    // While the first file is read into an empty list, first is this very group and has no skins
    // yet, so it is not compared with itself. After that, a first group of 4 skins makes a group
    // of 3 fail.
    if (&first != &group && skins.Size() != static_cast<std::size_t>(first.TotalCount()))
        skins.Fail("every group needs as many skins as \"" + first.IdText() + "\" (" +
                   std::to_string(first.TotalCount()) + "), found " + std::to_string(skins.Size()));
    for (std::size_t i = 0; i < skins.Size(); ++i) {
        ContentNode n = skins.At(i);
        n.OnlyKeys({"id", "model", "reelModel", "truckModel", "droneModel", "color", "destructionGradient",
                    "hasWheels"});
        ContentNode skinId = n.Required("id");
        SkinData skin(ShortId(skinId));
        // emplace leaves an existing entry alone and reports false, so the first use of an id
        // keeps its place and the second one fails.
        if (!skinSources.emplace(skin.IdText(), std::pair(n.File(), n.Path())).second)
            skinId.Fail("skin id used twice (skin ids are unique across groups): " + skinId.Shown());
        skin._prefab = n.Required("model").Id();
        skin._reelModel = n.Required("reelModel").Id();
        skin._truckModel = n.Required("truckModel").Id();
        skin._droneModelPrefab = n.Required("droneModel").Id();
        skin._color = n.Required("color").Color();
        ContentNode gradient = n.Required("destructionGradient");
        skin._destructionParticlesGradient = gradient.Id();
        // Relies on Load having run ReadGradients before any group is read.
        if (!out.DestructionGradient(skin._destructionParticlesGradient))
            gradient.Fail("not a gradient preset of " + std::string(SkinGroupList::ListFile) + ": " +
                          gradient.Shown());
        skin._hasWheels = n.Bool("hasWheels", true);
        // Comes last because AddSkin stores its own object: later changes to this local would not
        // reach the group.
        group.AddSkin(std::move(skin));
    }
}

} // namespace

// Nothing in out is cleared first: groups are appended to those it already holds, so pass an empty
// list.
void SkinGroupList::Load(const std::filesystem::path& dir, SkinGroupList& out) {
    const std::string file = (dir / ListFile).string();
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    root.OnlyKeys({"defaultSkinGroup", "skinGroups", "destructionGradients"});
    ReadGradients(root, out);
    ContentNode list = root.Required("skinGroups");
    if (list.Size() == 0) list.Fail("no skin groups");
    std::set<std::string> groupIds;
    std::map<std::string, std::pair<std::string, std::string>> skinSources;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        ContentNode entry = list.At(i);
        // Tested before ReadGroup, so a repeated name is reported at its list entry and its file
        // is not read a second time.
        if (!groupIds.insert(entry.Id()).second) entry.Fail("group listed twice: " + entry.Shown());
        ReadGroup(dir, entry, out, skinSources);
    }
    // Kept in the list because CheckModels is called separately, when the parsed JSON no longer
    // exists.
    for (const auto& [skin, where] : skinSources)
        out._sources[skin] = {where.first, where.second};
    ContentNode def = root.Required("defaultSkinGroup");
    out.Initialize();
    SkinGroup* group = out.GetGroupById(def.Id());
    if (!group) def.Fail("not a group of skinGroups: " + def.Shown());
    // Takes the place of the first listed group, which AddGroup had made the default.
    out.SetDefault(*group);
}

// An empty id means the level grants nothing and passes. Ids are compared one by one because
// GetGroupById may build the lookup and so cannot be called from a const method. Positions in the
// error count from 0: the second level is levels[1].
void SkinGroupList::CheckLevels(const LevelsSettings& levels, const std::string& levelsFile) const {
    const std::vector<LevelData>& all = levels.Levels();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& id = all[i].SkinGroupToUnlock();
        if (id.empty()) continue;
        const bool known = std::any_of(_skinGroups.begin(), _skinGroups.end(),
                                       [&](const SkinGroup& g) { return g.IdText() == id; });
        if (!known)
            throw ContentError(levelsFile, "levels[" + std::to_string(i) + "].skinGroupToUnlock",
                               "not a skin group of " + std::string(Folder) + "/" + ListFile + ": \"" + id +
                                   "\"");
    }
}

// Stops at the first problem, taking groups and skins in their stored order and, within a skin,
// body, reel, truck and then drone.
void SkinGroupList::CheckModels(
    const std::function<std::string(const std::string& model, ModelUse use)>& problem) const {
    for (const SkinGroup& group : _skinGroups)
        for (const SkinData& skin : group.AllSkins()) {
            const auto it = _sources.find(skin.IdText());
            // Skins added directly through AddGroup and AddSkin have no recorded source; their
            // errors name the group id and skin id instead.
            const std::string file = it != _sources.end() ? it->second.File : group.IdText();
            const std::string path = it != _sources.end() ? it->second.Path : skin.IdText();
            const std::tuple<const char*, ModelUse, const std::string&> uses[] = {
                {"model", ModelUse::Body, skin.Prefab()},
                {"reelModel", ModelUse::Reel, skin.ReelModel()},
                {"truckModel", ModelUse::Truck, skin.TruckModel()},
                {"droneModel", ModelUse::Drone, skin.DroneModelPrefab()}};
            for (const auto& [key, use, model] : uses) {
                if (std::string why = problem(model, use); !why.empty())
                    throw ContentError(file, path + "." + key, "\"" + model + "\": " + why);
            }
        }
}

SkinGroup& SkinGroupList::AddGroup(std::string id) {
    SkinGroup& group = _skinGroups.emplace_back(std::move(id));
    if (!_defaultSkinGroup) _defaultSkinGroup = &group;
    // The lookup does not know the new group yet, so the next Initialize has to rebuild it.
    _isInitialized = false;
    return group;
}

// The size serves as an exclusive upper bound: with 3 groups the draw is 0, 1 or 2.
SkinGroup* SkinGroupList::PickRandom() {
    if (_skinGroups.empty()) return nullptr;
    return &_skinGroups[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(_skinGroups.size())))];
}

void SkinGroupList::Initialize() {
    if (_isInitialized) return;
    _lookup.clear();
    for (SkinGroup& group : _skinGroups)
        _lookup[FixedString512(group.IdText())] = &group;
    _isInitialized = true;
}

// Initialize returns at once while the lookup is current, so a search right after AddGroup finds
// the new group too. The stored ids and the searched one are both turned into FixedString512,
// which keeps them comparable.
SkinGroup* SkinGroupList::GetGroupById(std::string_view id) {
    Initialize();
    const auto it = _lookup.find(FixedString512(id));
    return it == _lookup.end() ? nullptr : it->second;
}

const ParticleGradientPreset* SkinGroupList::DestructionGradient(const std::string& name) const {
    const auto it = _destructionGradients.find(name);
    return it == _destructionGradients.end() ? nullptr : &it->second;
}

} // namespace Progress
