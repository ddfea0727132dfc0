/*
 * Builds a GameContent from the JSON files under the assets folder and stops at the first entry
 * that breaks a rule. Each reader parses one file, walks it through ContentNode, fills one part of
 * the content and reports a bad value on the node it came from, so the error can name the key
 * path. Load runs the readers in dependency order: plants first, then levels, which point at
 * plants, then the skin, effect and level adjustment data that is checked against them. Missing
 * optional keys mostly keep the default already in the target object.
 */
#include "progress/GameContent.h"

#include "progress/ContentNode.h"

#include <algorithm>
#include <set>

namespace Progress {

namespace {

std::string FileName(const std::filesystem::path& dir, const char* name) {
    return (dir / name).string();
}

// The size is checked first, so At(2) is never asked of a shorter list and a fourth number is
// refused instead of dropped. Braced initialisation evaluates left to right, so with several bad
// components the first one is reported.
glm::vec3 ReadVec3(const ContentNode& n) {
    if (n.Size() != 3) n.Fail("expected a list of 3 numbers, found " + n.Shown());
    return {n.At(0).Float(), n.At(1).Float(), n.At(2).Float()};
}

// Takes a double so that int and 64-bit values share one check. A large 64-bit value may be
// rounded on the way in, but its sign cannot change, and the message quotes the node rather than
// v. Zero passes.
void NonNegative(const ContentNode& n, double v) {
    if (v < 0) n.Fail("must not be negative, found " + n.Shown());
}

// Fills c.Plants and registers each kind in c.Assets. It has to finish before ReadLevels, which
// turns plant ids into pointers through FindPlant. An empty list, a repeated id or a kind without
// variants ends the load.
void ReadPlants(GameContent& c, const std::filesystem::path& dir) {
    const std::string file = FileName(dir, GameContent::PlantsFile);
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    // These key lists name what the reader understands at each depth. A new field has to be added
    // to the list as well as read below, or content that uses it is refused.
    root.OnlyKeys({"plants"});
    ContentNode list = root.Required("plants");
    if (list.Size() == 0) list.Fail("no plant kinds");
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        ContentNode n = list.At(i);
        n.OnlyKeys({"id", "plantTilePrefab", "radius", "canBeInclined", "inclinationSettings", "plantCost",
                    "uiIcon", "plantPrefabs", "plantModifiers", "sheafPrefab", "cartProp", "truckPropOffset",
                    "gatherSound", "plantParticleQuantity", "sheafParticleQuantity"});
        ContentNode idNode = n.Required("id");
        std::string id = idNode.Id();
        // insert() reports in .second whether the id was new, so one call both records the id and
        // detects a repeat. With ids a, b, a the third entry fails on its own id node, which
        // points the designer at the later copy.
        if (!ids.insert(id).second) idNode.Fail("duplicate plant id \"" + id + "\"");
        // The plant is built in place and filled through this reference. Adding further kinds to
        // the deque does not move existing ones, so p and the address stored in Assets below both
        // stay good.
        PlantData& p = c.Plants.emplace_back(id);
        p._plantTilePrefab = n.String("plantTilePrefab", "");
        p._radius = n.Float("radius", p._radius);
        if (p._radius <= 0)
            n.Required("radius").Fail("must be above 0, found " + n.Required("radius").Shown());
        p._canBeInclined = n.Bool("canBeInclined", false);
        // The settings block is optional as a whole and so is each key in it. Passing the current
        // field as the fallback keeps PlantData's own default for whatever is left out.
        if (n.Has("inclinationSettings")) {
            ContentNode s = n.Required("inclinationSettings");
            s.OnlyKeys({"maxInclinationAngle", "inclinationBias"});
            p._inclinationSettings._maxInclinationAngle =
                s.Float("maxInclinationAngle", p._inclinationSettings._maxInclinationAngle);
            p._inclinationSettings._inclinationBias =
                s.Float("inclinationBias", p._inclinationSettings._inclinationBias);
        }
        ContentNode cost = n.Required("plantCost");
        p._plantCost = cost.Long();
        NonNegative(cost, static_cast<double>(p._plantCost));
        p._uiIcon = n.String("uiIcon", "");
        ContentNode variants = n.Required("plantPrefabs");
        if (variants.Size() == 0) variants.Fail("a plant kind needs at least one variant");
        for (std::size_t v = 0; v < variants.Size(); ++v) {
            ContentNode e = variants.At(v);
            e.OnlyKeys({"plantPrefab", "chance"});
            // A variant without a chance weighs 100, so leaving it out everywhere gives equal
            // weights. Variants of 100 and 300 stand one to three. A weight of 0 is accepted here.
            PlantPrefab pp{e.Required("plantPrefab").Id(), e.Int("chance", 100)};
            NonNegative(e, pp.chance);
            p._plantPrefabs.push_back(std::move(pp));
        }
        if (n.Has("plantModifiers")) {
            ContentNode mods = n.Required("plantModifiers");
            for (std::size_t m = 0; m < mods.Size(); ++m) {
                ContentNode e = mods.At(m);
                e.OnlyKeys({"type", "valueFrom", "valueTo"});
                ContentNode type = e.Required("type");
                std::string t = type.String();
                PlantModifier pm;
                // The names are matched exactly, including case, so "rotate" is refused. A new
                // modifier needs a branch here and its name in the error text; both ends of its
                // value range are required below.
                if (t == "Rotate")
                    pm.plantModifierType = EPlantModifier::Rotate;
                else if (t == "Scale")
                    pm.plantModifierType = EPlantModifier::Scale;
                else
                    type.Fail("unknown modifier \"" + t + "\" (Rotate or Scale)");
                pm.valueFrom = e.Required("valueFrom").Float();
                pm.valueTo = e.Required("valueTo").Float();
                p._plantModifiers.push_back(pm);
            }
        }
        p._sheafPrefab = n.String("sheafPrefab", "");
        p._cartProp = n.String("cartProp", "");
        if (n.Has("truckPropOffset")) p._truckPropOffset = ReadVec3(n.Required("truckPropOffset"));
        p._gatherSound = n.String("gatherSound", "");
        p._plantParticleQuantity = n.Int("plantParticleQuantity", 1);
        p._sheafParticleQuantity = n.Int("sheafParticleQuantity", 1);
        // Assets holds plain pointers into c.Plants and owns nothing, so an entry is usable only
        // while the content lives and its plant is not removed.
        c.Assets.Items.push_back(&p);
    }
    // Runs after the loop so that the lookup covers the complete list. FindPlant searches Assets,
    // so ids can be resolved only from here on.
    c.Assets.InitializeLookup();
}

// Shared by the level plant list and the unlock conditions. The pointer it returns is never null,
// because an unknown id ends the load here, and it points into c.Plants, so it must not outlive
// the content.
const PlantData* PlantRef(const GameContent& c, const ContentNode& n) {
    ContentNode idNode = n.Required("plantId");
    std::string id = idNode.String();
    const PlantData* p = c.FindPlant(id);
    if (!p) idNode.Fail("unknown plant \"" + id + "\"");
    return p;
}

// Builds the levels in file order, and that order is the order of play: the first entry is the
// starting level and the rest are reached by harvesting. Each level is completed and checked as a
// local before it is moved into the list, so the list never holds a half-read one.
void ReadLevels(GameContent& c, const std::filesystem::path& dir) {
    const std::string file = FileName(dir, GameContent::LevelsFile);
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    root.OnlyKeys({"levels"});
    ContentNode list = root.Required("levels");
    if (list.Size() == 0) list.Fail("no levels");
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        ContentNode n = list.At(i);
        n.OnlyKeys({"levelId", "levelWorldPrefab", "botsCount", "plants", "chancesSum", "unlockPlants",
                    "skinGroupToUnlock", "hasSkinGroupToUnlock", "maxBoosterGroupsToSelect",
                    "boosterSettings"});
        LevelData level;
        ContentNode idNode = n.Required("levelId");
        level._levelId = idNode.Id();
        if (!ids.insert(level._levelId).second) idNode.Fail("duplicate level id \"" + level._levelId + "\"");
        level._levelWorldPrefab = n.Required("levelWorldPrefab").Id();
        ContentNode bots = n.Required("botsCount");
        level._botsCount = bots.Int();
        NonNegative(bots, level._botsCount);

        ContentNode plants = n.Required("plants");
        if (plants.Size() == 0) plants.Fail("a level needs at least one plant kind");
        // Two chances of 2000000000 add up to 4000000000, which no longer fits an int. The total
        // serves only as the fallback for chancesSum: chances of 70 and 30 without that key give
        // 100.
        std::int64_t weights = 0; // a sum of ints, so wider than one
        for (std::size_t p = 0; p < plants.Size(); ++p) {
            ContentNode e = plants.At(p);
            e.OnlyKeys({"plantId", "chance"});
            LevelPlantInfo info{PlantRef(c, e), e.Required("chance").Int()};
            NonNegative(e.Required("chance"), info.chance);
            weights += info.chance;
            level._levelPlants.push_back(info);
        }
        // Authored together with the weights; when left out it is their sum.
        level._chancesSum = n.Float("chancesSum", static_cast<float>(weights));
        if (level._chancesSum <= 0) n.Required("chancesSum").Fail("must be above 0");

        if (n.Has("unlockPlants")) {
            ContentNode unlock = n.Required("unlockPlants");
            for (std::size_t u = 0; u < unlock.Size(); ++u) {
                ContentNode e = unlock.At(u);
                e.OnlyKeys({"plantId", "count"});
                // Unlike a spawn chance, a count of 0 is refused here: such a condition would ask
                // for no plants at all. The pointer and the count are later compared with the
                // player's harvest in GameData::AllHarvested.
                UnlockPlantInfo info{PlantRef(c, e), e.Required("count").Int()};
                if (info.count <= 0)
                    e.Required("count").Fail("must be above 0, found " + std::to_string(info.count));
                level._unlockPlants.push_back(info);
            }
        }
        level._skinGroupToUnlock = n.String("skinGroupToUnlock", "");
        level._hasSkinGroupToUnlock = n.Bool("hasSkinGroupToUnlock", false);
        // The flag and the group id are separate keys, so the flag can be set without naming a
        // group. The reverse is accepted: an id with the flag off is stored and the level loads.
        if (level._hasSkinGroupToUnlock && level._skinGroupToUnlock.empty())
            n.Required("hasSkinGroupToUnlock").Fail("true, but skinGroupToUnlock is empty");

        if (n.Has("boosterSettings")) {
            ContentNode groups = n.Required("boosterSettings");
            for (std::size_t g = 0; g < groups.Size(); ++g) {
                ContentNode e = groups.At(g);
                e.OnlyKeys({"chanceWeight", "boosterGroup"});
                // Both keys are required. The duplicate search below compares with the groups
                // already accepted for this level only, so the same group may appear again in
                // another level.
                BoosterGroupSettings s{e.Required("chanceWeight").Float(), e.Required("boosterGroup").Id()};
                // A weighted draw needs a positive weight per group, each group once.
                if (!(s.ChanceWeight > 0.0f))
                    e.Required("chanceWeight")
                        .Fail("must be above 0, found " + e.Required("chanceWeight").Shown());
                for (const BoosterGroupSettings& other : level._boosterSettings)
                    if (other.BoosterGroup == s.BoosterGroup)
                        e.Required("boosterGroup")
                            .Fail("the level lists booster group \"" + s.BoosterGroup + "\" twice");
                level._boosterSettings.push_back(std::move(s));
            }
        }
        // Read after boosterSettings because the number of groups is its upper limit. With three
        // groups 0 to 3 are accepted; with none only 0 passes, which is also the value when the
        // key is left out.
        level._maxBoosterGroupsToSelect = n.Int("maxBoosterGroupsToSelect", 0);
        if (level._maxBoosterGroupsToSelect < 0 ||
            level._maxBoosterGroupsToSelect > static_cast<int>(level._boosterSettings.size()))
            n.Required("maxBoosterGroupsToSelect")
                .Fail("must be between 0 and the number of booster groups (" +
                      std::to_string(level._boosterSettings.size()) + "), found " +
                      std::to_string(level._maxBoosterGroupsToSelect));
        // Moving ends the use of the local level. Each list entry adds exactly one level or stops
        // the load, so index i in _levels matches index i in the JSON list; the check after the
        // loop relies on that to blame the right entry.
        c.Levels._levels.push_back(std::move(level));
    }
    // The first level is open from the start; every later one needs a harvest.
    for (std::size_t i = 1; i < c.Levels._levels.size(); ++i)
        if (c.Levels._levels[i]._unlockPlants.empty())
            list.At(i).Fail("levels after the first need unlockPlants");
    // Called once the list is complete and its cross-level rule holds. The skin check and
    // ReadLevelAdjustment query c.Levels afterwards, so levels should not be added past this
    // point.
    c.Levels.Init();
}

// Overwrites the defaults of c.Config key by key. Sections and keys are optional, so an empty
// object is valid and leaves the record as constructed. Value checks run on the resulting field,
// whether it came from the file or from the default.
void ReadGameConfig(GameContent& c, const std::filesystem::path& dir) {
    const std::string file = FileName(dir, GameContent::GameConfigFile);
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    root.OnlyKeys({"RoundTime", "HapticResponse", "Harvest", "Controls", "DeathSettings", "Global"});
    GameConfig& g = c.Config;
    g.RoundTime = root.Float("RoundTime", g.RoundTime);
    if (g.RoundTime <= 0) root.Required("RoundTime").Fail("must be above 0");
    if (root.Has("HapticResponse")) {
        // The file uses names instead of numbers. "None" stands for value 0, which has no
        // enumerator and therefore needs the cast. A new VibroTypes value cannot be chosen from
        // the file until it has a row here.
        static const std::pair<const char*, VibroTypes> names[] = {
            {"None", static_cast<VibroTypes>(0)},     {"Unknown", VibroTypes::Unknown},
            {"Selection", VibroTypes::Selection},     {"Success", VibroTypes::Success},
            {"Warning", VibroTypes::Warning},         {"Failure", VibroTypes::Failure},
            {"LightImpact", VibroTypes::LightImpact}, {"MediumImpact", VibroTypes::MediumImpact},
            {"HeavyImpact", VibroTypes::HeavyImpact}};
        ContentNode h = root.Required("HapticResponse");
        std::string name = h.String();
        auto it =
            std::find_if(std::begin(names), std::end(names), [&](const auto& e) { return name == e.first; });
        if (it == std::end(names)) h.Fail("unknown haptic type \"" + name + "\"");
        g.HapticResponse = it->second;
    }
    if (root.Has("Harvest")) {
        ContentNode h = root.Required("Harvest");
        h.OnlyKeys({"AmountPerTruck", "LevelThresholds"});
        g.Harvest.AmountPerTruck = h.Long("AmountPerTruck", g.Harvest.AmountPerTruck);
        if (g.Harvest.AmountPerTruck <= 0) h.Required("AmountPerTruck").Fail("must be above 0");
        if (h.Has("LevelThresholds")) {
            ContentNode t = h.Required("LevelThresholds");
            // A list in the file replaces the default thresholds completely instead of extending
            // them. An empty list is accepted and leaves no thresholds, so a harvester then has
            // none to reach.
            g.Harvest.LevelThresholds.clear();
            for (std::size_t i = 0; i < t.Size(); ++i) {
                float v = t.At(i).Float();
                // Compared with a harvester's share of the field, which is a percentage.
                if (v <= 0 || v > 100)
                    t.At(i).Fail("a percentage of the field in (0, 100], found " + t.At(i).Shown());
                // back() may only be read once something has been stored, hence the empty test
                // first. The order must be strictly rising: 5, 10, 25 passes, while 5, 5 fails at
                // the second entry, since two equal thresholds would be reached together and skip
                // a level.
                if (!g.Harvest.LevelThresholds.empty() && v <= g.Harvest.LevelThresholds.back())
                    t.At(i).Fail("thresholds must rise, found " + t.At(i).Shown());
                g.Harvest.LevelThresholds.push_back(v);
            }
        }
    }
    // Reads a minimum and maximum pair and compares them after defaults have been applied, so
    // changing one side alone can fail. Both turn radii default to 20: MinTurnRadius 25 on its own
    // gives 25 above 20 and is refused until MaxTurnRadius is raised too. Equal ends are allowed
    // and describe a fixed value.
    auto range = [](const ContentNode& parent, const char* minKey, const char* maxKey, float& min,
                    float& max) {
        min = parent.Float(minKey, min);
        max = parent.Float(maxKey, max);
        if (min > max)
            parent.Fail(std::string(minKey) + " (" + std::to_string(min) + ") is above " + maxKey + " (" +
                        std::to_string(max) + ")");
    };
    if (root.Has("Controls")) {
        ContentNode n = root.Required("Controls");
        n.OnlyKeys({"MinTurnRadius", "MaxTurnRadius", "ShortSwipeDuration", "ShortAngle"});
        range(n, "MinTurnRadius", "MaxTurnRadius", g.Controls.MinTurnRadius, g.Controls.MaxTurnRadius);
        g.Controls.ShortSwipeDuration = n.Float("ShortSwipeDuration", g.Controls.ShortSwipeDuration);
        g.Controls.ShortAngle = n.Float("ShortAngle", g.Controls.ShortAngle);
    }
    if (root.Has("DeathSettings")) {
        ContentNode n = root.Required("DeathSettings");
        // A reference, so the values land directly in c.Config. The three range calls cover the
        // pairs that the random draws in DeathSettingsData use, which keeps each minimum from
        // exceeding its maximum.
        auto& d = g.DeathSettings;
        n.OnlyKeys({"ShowReviveScreenAfter", "ExplosionTime", "WreckageHideTime", "MinExplosionForce",
                    "MaxExplosionForce", "MinCartExplosionForce", "MaxCartExplosionForce",
                    "MinExplosionRadius", "MaxExplosionRadius"});
        d.ShowReviveScreenAfter = n.Float("ShowReviveScreenAfter", d.ShowReviveScreenAfter);
        d.ExplosionTime = n.Float("ExplosionTime", d.ExplosionTime);
        d.WreckageHideTime = n.Float("WreckageHideTime", d.WreckageHideTime);
        range(n, "MinExplosionForce", "MaxExplosionForce", d.MinExplosionForce, d.MaxExplosionForce);
        range(n, "MinCartExplosionForce", "MaxCartExplosionForce", d.MinCartExplosionForce,
              d.MaxCartExplosionForce);
        range(n, "MinExplosionRadius", "MaxExplosionRadius", d.MinExplosionRadius, d.MaxExplosionRadius);
    }
    if (root.Has("Global")) {
        ContentNode n = root.Required("Global");
        n.OnlyKeys({"ReviveTimeout"});
        g.Global.ReviveTimeout = n.Float("ReviveTimeout", g.Global.ReviveTimeout);
    }
}

// Appends one typed entry per element to the adapter, in file order. The type name decides both
// which reader checks the value and which of the five value fields is filled; the other four keep
// their defaults, so code using an entry has to look at SettingType first.
void ReadLocalSettings(SettingsRemoteAdapter& target, const ContentNode& list) {
    for (std::size_t i = 0; i < list.Size(); ++i) {
        ContentNode e = list.At(i);
        e.OnlyKeys({"id", "type", "value", "useRemoteSettings"});
        LocalSettingsData d;
        d.Id = e.Required("id").Id();
        d.UseRemoteSettings = e.Bool("useRemoteSettings", false);
        ContentNode typeNode = e.Required("type");
        std::string type = typeNode.String();
        // Fetched before the type is examined, so an entry without a value fails whatever its
        // type. It is converted only inside the matching branch.
        ContentNode value = e.Required("value");
        if (type == "Float") {
            d.SettingType = SettingType::Float;
            d.FloatValue = value.Float();
        } else if (type == "Int") {
            d.SettingType = SettingType::Int;
            d.IntValue = value.Int();
        } else if (type == "Bool") {
            d.SettingType = SettingType::Bool;
            d.BoolValue = value.Bool();
        } else if (type == "Long") {
            d.SettingType = SettingType::Long;
            d.LongValue = value.Long();
        } else if (type == "String") {
            d.SettingType = SettingType::String;
            d.StringValue = value.String();
        } else {
            typeNode.Fail("unknown setting type \"" + type + "\" (Float, Int, Bool, Long or String)");
        }
        target._localProperties.push_back(std::move(d));
    }
}

// One file feeds three separate adapters. The game and UI sections may be missing, which leaves
// those adapters without local entries, but the monetization section must be present, even if its
// list is empty.
void ReadSettings(GameContent& c, const std::filesystem::path& dir) {
    const std::string file = FileName(dir, GameContent::SettingsFile);
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    root.OnlyKeys({"GameSettings", "UISettings", "MonetizationSettings"});
    if (root.Has("GameSettings")) ReadLocalSettings(c.Game, root.Required("GameSettings"));
    if (root.Has("UISettings")) ReadLocalSettings(c.UI, root.Required("UISettings"));
    ReadLocalSettings(c.Monetization, root.Required("MonetizationSettings"));
}

// Each row ties a level number, counted from 1, to a level id. The id has to exist in c.Levels, so
// this runs after ReadLevels. Rows keep their file order, and an empty list is accepted.
void ReadLevelAdjustment(GameContent& c, const std::filesystem::path& dir) {
    const std::string file = FileName(dir, GameContent::LevelAdjustmentFile);
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    root.OnlyKeys({"adjustments"});
    ContentNode list = root.Required("adjustments");
    for (std::size_t i = 0; i < list.Size(); ++i) {
        ContentNode e = list.At(i);
        e.OnlyKeys({"from", "to"});
        LevelAdjustmentTable::AdjustData d{e.Required("from").Int(), e.Required("to").Id()};
        if (d.From < 1) e.Required("from").Fail("level numbers start at 1, found " + std::to_string(d.From));
        if (!c.Levels.GetLevelData(d.To)) e.Required("to").Fail("unknown level \"" + d.To + "\"");
        c.LevelAdjustment._data.push_back(std::move(d));
    }
}

// An empty or missing url passes; any other has to begin with one of the two schemes, in lower
// case. Both timeouts are in milliseconds and must be above 0.
void ReadRemoteConfig(GameContent& c, const std::filesystem::path& dir) {
    const std::string file = FileName(dir, GameContent::RemoteConfigFile);
    nlohmann::json doc = ContentNode::ParseFile(file);
    ContentNode root(doc, file);
    root.OnlyKeys({"url", "connectTimeoutMs", "totalTimeoutMs", "userIdParameter"});
    auto& r = c.RemoteConfig;
    r.Url = root.String("url", "");
    // rfind with position 0 can match only at the very start, which makes it a prefix test that
    // does not search the rest of the string.
    if (!r.Url.empty() && r.Url.rfind("http://", 0) != 0 && r.Url.rfind("https://", 0) != 0)
        root.Required("url").Fail("must start with http:// or https://, found " +
                                  root.Required("url").Shown());
    r.ConnectTimeoutMs = root.Int("connectTimeoutMs", static_cast<int>(r.ConnectTimeoutMs));
    r.TotalTimeoutMs = root.Int("totalTimeoutMs", static_cast<int>(r.TotalTimeoutMs));
    if (r.ConnectTimeoutMs <= 0) root.Required("connectTimeoutMs").Fail("must be above 0");
    if (r.TotalTimeoutMs <= 0) root.Required("totalTimeoutMs").Fail("must be above 0");
    r.UserIdParameter = root.String("userIdParameter", r.UserIdParameter);
    if (r.UserIdParameter.empty()) root.Required("userIdParameter").Fail("empty");
}

} // namespace

// The registry stores the base type, so the cast also filters: an id that belongs to another kind
// of asset gives nullptr, as does a null result from GetItem. Callers have to test the result.
const PlantData* GameContent::FindPlant(const std::string& id) const {
    IdentifiedAsset* asset = Assets.GetItem(id);
    return dynamic_cast<const PlantData*>(asset);
}

// The content is on the heap from the start because Assets and the levels keep pointers into it.
// If a reader throws, the unique_ptr destroys the partly filled object and the caller gets
// nothing.
std::unique_ptr<GameContent> GameContent::Load(const std::filesystem::path& assetsDir) {
    auto c = std::make_unique<GameContent>();
    ReadPlants(*c, assetsDir);
    ReadLevels(*c, assetsDir);
    SkinGroupList::Load(assetsDir / SkinGroupList::Folder, c->Skins);
    // Needs both the levels and the skin groups. The levels file name is passed along because a
    // mismatch concerns an entry in that file.
    c->Skins.CheckLevels(c->Levels, FileName(assetsDir, LevelsFile));
    // The effects loader receives plant ids as plain strings, in file order, so it does not depend
    // on PlantData. The list is complete only once ReadPlants has run.
    std::vector<std::string> cropIds;
    for (const PlantData& plant : c->Plants)
        cropIds.push_back(plant.Id());
    EffectsContent::Load(assetsDir, cropIds, c->Effects);
    ReadGameConfig(*c, assetsDir);
    ReadSettings(*c, assetsDir);
    ReadLevelAdjustment(*c, assetsDir);
    ReadRemoteConfig(*c, assetsDir);
    c->SafeColours.Load(assetsDir);
    return c;
}

} // namespace Progress
