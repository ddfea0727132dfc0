/*
 * Reads the booster definitions and groups from JSON and links them into one BoosterContent,
 * stopping at the first bad value. Load works in stages that build on each other: template names,
 * definitions, the incompatibility links between definitions, groups, and last the levels' group
 * lists. For each definition MakeKind picks the concrete class and reads the keys of that kind,
 * then ReadBase fills the shared fields. The small readers take a fallback, mostly the field's own
 * default, for a key that is absent. BoosterContent owns the definitions, while the catalogue, the
 * groups and the incompatibility lists hold plain pointers to them.
 */
#include "boosters/BoosterContent.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/kinds/BonusPlantsBoosterData.h"
#include "boosters/kinds/CompanionBoosterData.h"
#include "boosters/kinds/FreezeBoosterData.h"
#include "boosters/kinds/InvulnerabilityBoosterData.h"
#include "boosters/kinds/MegaReelBoosterData.h"
#include "boosters/kinds/ReaperBoosterData.h"
#include "boosters/kinds/SawBoosterData.h"
#include "boosters/kinds/SpeedBoosterData.h"
#include "boosters/kinds/TruckMultiplierBoosterData.h"
#include "progress/ContentError.h"
#include "progress/ContentNode.h"
#include "progress/GameContent.h"
#include "progress/LevelData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace Boosters {

namespace {

using Progress::ContentNode;

// Keys every booster definition may have, whatever its kind.
#define BOOSTER_BASE_KEYS                                                                                    \
    "id", "kind", "sprite", "boosterNameKey", "adsBonusTextKey", "hasAdsBonus", "uiIcon",                    \
        "adsBoosterUIIcon", "vfxPrefab", "activationSFXs", "playActivationSFXOnlyForPlayer",                 \
        "wholeDurationSFX", "playDurationSFXOnlyForPlayer", "pickupRadius", "duration", "adsBonusDuration",  \
        "aiUsageChance", "aiUsageDelayMin", "aiUsageDelayMax", "cannotBeUsedWhenActive", "hasVFX",           \
        "hasDurationSFX"

// An absent key gives the fallback unchecked. A present value must be finite, because NaN makes
// ordinary range tests such as f < 0 come out false and would pass them.
float Number(const ContentNode& n, const char* key, float fallback) {
    if (!n.Has(key)) return fallback;
    const ContentNode v = n.Required(key);
    const float f = v.Float();
    if (!std::isfinite(f)) v.Fail("must be a finite number, found " + v.Shown());
    return f;
}

// The limit is applied to the fallback too. If an absent key's fallback breaks it, the Required
// call in the error branch meets the missing key, so such a key is in effect mandatory;
// chanceWeight in Load uses this.
float AtLeast(const ContentNode& n, const char* key, float fallback, float min, bool strictly) {
    const float f = Number(n, key, fallback);
    if (strictly ? !(f > min) : !(f >= min))
        n.Required(key).Fail(std::string("must be ") + (strictly ? "above " : "at least ") +
                             std::to_string(min) + ", found " + n.Required(key).Shown());
    return f;
}

// Both ends are accepted, so 0 and 1 are valid chances.
float Fraction(const ContentNode& n, const char* key, float fallback) {
    const float f = Number(n, key, fallback);
    if (f < 0.0f || f > 1.0f)
        n.Required(key).Fail("must be between 0 and 1, found " + n.Required(key).Shown());
    return f;
}

// There is no partial vector: an absent key keeps the whole fallback, and a list of two or four
// numbers fails.
glm::vec3 Vector(const ContentNode& n, const char* key, glm::vec3 fallback) {
    if (!n.Has(key)) return fallback;
    const ContentNode v = n.Required(key);
    if (v.Size() != 3) v.Fail("must be three numbers [x, y, z], found " + v.Shown());
    return {v.At(0).Float(), v.At(1).Float(), v.At(2).Float()};
}

// min <= max, both >= 0, read from the keys minKey and maxKey.
void Range(const ContentNode& n, const char* minKey, const char* maxKey, float& min, float& max) {
    // min and max arrive holding the defaults, so either key may be given alone and is checked
    // against the other's default. With defaults 10 and 20, a file that sets only the minimum to
    // 25 fails, because 20 is below 25.
    min = AtLeast(n, minKey, min, 0.0f, false);
    max = AtLeast(n, maxKey, max, 0.0f, false);
    // The error is placed on the maximum if the file has it, otherwise on the minimum. With
    // defaults in order, at least one of the two keys must be present to get here.
    if (max < min)
        n.Required(n.Has(maxKey) ? maxKey : minKey)
            .Fail(std::string(maxKey) + " " + std::to_string(max) + " is below " + minKey + " " +
                  std::to_string(min));
}

// The template a key names; it must be one of the booster templates (empty allowed unless required).
std::string Prefab(const ContentNode& n, const char* key, const std::set<std::string>& templates,
                   bool required) {
    // An optional key may be left out or written as an empty string, and both mean no template.
    // Only a name with text in it is looked up.
    if (!required && !n.Has(key)) return {};
    const ContentNode v = n.Required(key);
    const std::string name = required ? v.Id() : v.String();
    if (!name.empty() && templates.count(name) == 0)
        v.Fail("names no template of " + std::string(BoosterContent::TemplatesFile) + ": " + v.Shown());
    return name;
}

// The truck body a truck multiplier puts on: a model of the models folder, named by its file.
void CheckTruckModel(const ContentNode& n, const std::string& model, const std::filesystem::path& assetsDir) {
    if (model.empty()) return;
    // The key is certain to be present here, since its absence gives an empty model name and the
    // function has already returned.
    const ContentNode v = n.Required("truckModelOverridePrefab");
    // Restricting the characters keeps the name a single file name inside the models folder:
    // "truck_2" passes, while a name with a slash or a dot does not. The parameter is unsigned
    // char because std::isalnum is undefined for negative values.
    const bool plainName = std::all_of(model.begin(), model.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
    // The name test comes first, so the disk is only consulted for a plain name.
    if (!plainName ||
        !std::filesystem::is_regular_file(assetsDir / BoosterContent::ModelsFolder / (model + ".json")))
        v.Fail("names no model of " + std::string(BoosterContent::ModelsFolder) + "/: " + v.Shown());
}

// Chooses the concrete class from the kind text and reads only what that kind adds. Each branch
// starts with OnlyKeys, listing the shared keys plus its own, so a misspelt key or one of another
// kind is reported. A new kind needs a branch here, its keys in that list and its name in the
// closing message.
std::unique_ptr<BoosterBaseData> MakeKind(const ContentNode& n, const std::string& kind,
                                          const std::set<std::string>& t) {
    if (kind == "saw") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "boosterPrefab", "extraVisualsPrefab", "positionOffset"});
        auto d = std::make_unique<SawBoosterData>();
        d->_boosterPrefab = Prefab(n, "boosterPrefab", t, true);
        d->_extraVisualsPrefab = Prefab(n, "extraVisualsPrefab", t, false);
        // The new object's own initial value serves as the fallback, which is why the object is
        // made before its keys are read.
        d->_positionOffset = Vector(n, "positionOffset", d->_positionOffset);
        return d;
    }
    if (kind == "freeze") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "boosterPrefab", "freezeVfxPrefab"});
        auto d = std::make_unique<FreezeBoosterData>();
        d->_boosterPrefab = Prefab(n, "boosterPrefab", t, true);
        d->_freezeVfxPrefab = Prefab(n, "freezeVfxPrefab", t, false);
        return d;
    }
    if (kind == "reaper") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "boosterPrefab", "gatheringRadius", "extraRadiusMultiplier",
                    "preventSpawnIfGatheredPercentageAbove"});
        auto d = std::make_unique<ReaperBoosterData>();
        d->_boosterPrefab = Prefab(n, "boosterPrefab", t, true);
        // The radius and the multiplier must be above zero, whereas the percentage read after them
        // may be exactly zero.
        d->_gatheringRadius = AtLeast(n, "gatheringRadius", d->_gatheringRadius, 0.0f, true);
        d->_extraRadiusMultiplier =
            AtLeast(n, "extraRadiusMultiplier", d->_extraRadiusMultiplier, 0.0f, true);
        d->_preventSpawnIfGatheredPercentageAbove =
            AtLeast(n, "preventSpawnIfGatheredPercentageAbove", d->_preventSpawnIfGatheredPercentageAbove,
                    0.0f, false);
        return d;
    }
    if (kind == "invulnerability") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "invulnerabilityPrefab"});
        auto d = std::make_unique<InvulnerabilityBoosterData>();
        d->_invulnerabilityPrefab = Prefab(n, "invulnerabilityPrefab", t, true);
        return d;
    }
    if (kind == "speed") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "speedBoosterPrefab", "multiplierValue", "extraPitch"});
        auto d = std::make_unique<SpeedBoosterData>();
        d->_speedBoosterPrefab = Prefab(n, "speedBoosterPrefab", t, true);
        d->_multiplierValue = AtLeast(n, "multiplierValue", d->_multiplierValue, 0.0f, true);
        // Only finiteness is checked, so a negative pitch is accepted.
        d->_extraPitch = Number(n, "extraPitch", d->_extraPitch);
        return d;
    }
    if (kind == "megaReel") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "reelLevel", "boosterPrefab"});
        auto d = std::make_unique<MegaReelBoosterData>();
        d->_boosterPrefab = Prefab(n, "boosterPrefab", t, true);
        // The value is checked after the default has been applied; 1 and 4 are both valid, 0 and 5
        // are not.
        d->_reelLevel = n.Int("reelLevel", d->_reelLevel);
        if (d->_reelLevel < 1 || d->_reelLevel > 4)
            n.Required("reelLevel")
                .Fail("must be a reel level from 1 to 4, found " + n.Required("reelLevel").Shown());
        return d;
    }
    if (kind == "truckMultiplier") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "multiplier", "boosterPrefab", "truckModelOverridePrefab"});
        auto d = std::make_unique<TruckMultiplierBoosterData>();
        d->_boosterPrefab = Prefab(n, "boosterPrefab", t, true);
        d->_multiplier = n.Int("multiplier", d->_multiplier);
        // 1 is refused along with zero and negatives, as multiplying by 1 changes nothing.
        if (d->_multiplier < 2)
            n.Required("multiplier").Fail("must be 2 or more, found " + n.Required("multiplier").Shown());
        // Taken as plain text, because the assets directory is not known here; Load passes it to
        // CheckTruckModel afterwards.
        d->_truckModelOverridePrefab = n.String("truckModelOverridePrefab", "");
        return d;
    }
    if (kind == "bonusPlants") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "boosterPrefab", "equivalentInResult", "adsBonusEquivalent",
                    "vfxPositionOffset"});
        auto d = std::make_unique<BonusPlantsBoosterData>();
        d->_boosterPrefab = Prefab(n, "boosterPrefab", t, true);
        d->_equivalentInResult = n.Int("equivalentInResult", d->_equivalentInResult);
        d->_adsBonusEquivalent = n.Int("adsBonusEquivalent", d->_adsBonusEquivalent);
        // Zero is valid for both amounts; only negatives fail.
        if (d->_equivalentInResult < 0)
            n.Required("equivalentInResult")
                .Fail("must be 0 or more, found " + n.Required("equivalentInResult").Shown());
        if (d->_adsBonusEquivalent < 0)
            n.Required("adsBonusEquivalent")
                .Fail("must be 0 or more, found " + n.Required("adsBonusEquivalent").Shown());
        d->_vfxPositionOffset = Vector(n, "vfxPositionOffset", d->_vfxPositionOffset);
        return d;
    }
    if (kind == "companion") {
        n.OnlyKeys({BOOSTER_BASE_KEYS, "rotationSpeed", "gatheringRadius", "modelOffset", "companionPrefab",
                    "defaultDronePrefab"});
        auto d = std::make_unique<CompanionBoosterData>();
        // This kind needs two templates, and neither may be left out.
        d->_companionPrefab = Prefab(n, "companionPrefab", t, true);
        d->_defaultDronePrefab = Prefab(n, "defaultDronePrefab", t, true);
        d->_rotationSpeed = Number(n, "rotationSpeed", d->_rotationSpeed);
        d->_gatheringRadius = AtLeast(n, "gatheringRadius", d->_gatheringRadius, 0.0f, true);
        d->_modelOffset = Vector(n, "modelOffset", d->_modelOffset);
        return d;
    }
    // Reached only when no branch matched. Fail has to throw, since no value is returned after it
    // and running off the end of the function would be undefined behaviour.
    n.Required("kind").Fail(
        "unknown booster kind \"" + kind +
        "\" (expected saw, freeze, reaper, invulnerability, speed, megaReel, truckMultiplier, "
        "bonusPlants or companion)");
}

// An absent key and an empty list give the same result, an empty vector. The order of the file is
// kept, which Load relies on to point an error at the right element.
std::vector<std::string> Strings(const ContentNode& n, const char* key) {
    std::vector<std::string> out;
    if (!n.Has(key)) return out;
    const ContentNode list = n.Required(key);
    for (std::size_t i = 0; i < list.Size(); ++i)
        out.push_back(list.At(i).Id());
    return out;
}

// Fills the fields common to the kinds on an object MakeKind has already created. It leaves out
// cannotBeUsedWhenActive, which may name definitions not read yet and is resolved later in Load.
void ReadBase(const ContentNode& n, BoosterBaseData& d, const std::set<std::string>& t) {
    const ContentNode id = n.Required("id");
    // An id that is too long is refused, because two long ids with the same beginning could become
    // equal once cut. The limit counts bytes, so a non-ASCII character in UTF-8 uses more than
    // one.
    if (!d.SetId(id.Id()))
        id.Fail("is longer than " + std::to_string(BoosterId::Capacity) + " bytes: " + id.Shown());
    d._sprite = n.Required("sprite").Id();
    d._boosterNameKey = n.String("boosterNameKey", "");
    d._adsBonusTextKey = n.String("adsBonusTextKey", "");
    d._hasAdsBonus = n.Bool("hasAdsBonus", d._hasAdsBonus);
    // The icons fall back in a chain, so these lines must stay in order after the sprite. With
    // sprite "a" alone, all three are "a"; adding uiIcon "b" gives "a", "b", "b".
    d._uiIcon = n.String("uiIcon", d._sprite);
    d._adsBoosterUIIcon = n.String("adsBoosterUIIcon", d._uiIcon);
    d._vfxPrefab = Prefab(n, "vfxPrefab", t, false);
    d._activationSFXs = Strings(n, "activationSFXs");
    d._playActivationSFXOnlyForPlayer =
        n.Bool("playActivationSFXOnlyForPlayer", d._playActivationSFXOnlyForPlayer);
    d._wholeDurationSFX = n.String("wholeDurationSFX", "");
    d._playDurationSFXOnlyForPlayer = n.Bool("playDurationSFXOnlyForPlayer", d._playDurationSFXOnlyForPlayer);
    d._pickupRadius = AtLeast(n, "pickupRadius", d._pickupRadius, 0.0f, true);
    // Zero and negative values are let through on purpose of the format, since they mean a
    // permanent booster.
    d._duration = Number(n, "duration", d._duration);
    // The bonus may be zero but not negative, so it cannot shorten a booster.
    d._adsBonusDuration = AtLeast(n, "adsBonusDuration", d._adsBonusDuration, 0.0f, false);
    d._aiUsageChance = Fraction(n, "aiUsageChance", d._aiUsageChance);
    Range(n, "aiUsageDelayMin", "aiUsageDelayMax", d._aiUsageDelayMin, d._aiUsageDelayMax);
    d._hasVFX = n.Bool("hasVFX", d._hasVFX);
    d._hasDurationSFX = n.Bool("hasDurationSFX", d._hasDurationSFX);
}

} // namespace

// The constructor and destructor are defined here, where BoosterBaseData is a complete type; the
// header only declares it, and destroying the unique_ptr members needs the full class.
BoosterContent::BoosterContent() = default;
BoosterContent::~BoosterContent() = default;

// The definition must not be null, as it is dereferenced at once. The catalogue's pointer stays
// valid when _definitions grows, because only the unique_ptr moves and not the object. Initialize
// is not called here, so the caller has to see to it.
BoosterBaseData& BoosterContent::Add(std::unique_ptr<BoosterBaseData> definition) {
    BoosterBaseData& d = *definition;
    _definitions.push_back(std::move(definition));
    _catalogue._boosters.push_back(&d);
    return d;
}

// Adding at the end of a std::deque leaves references to existing elements valid, so group
// pointers given out earlier survive; a std::vector could move its elements.
BoosterGroupData& BoosterContent::AddGroup(BoosterGroupData group) {
    return _groups.emplace_back(std::move(group));
}

// A linear search that returns the first match; Load refuses duplicate ids, so for loaded content
// it is the only one.
const BoosterGroupData* BoosterContent::FindGroup(const std::string& id) const {
    for (const BoosterGroupData& g : _groups)
        if (g.Id() == id) return &g;
    return nullptr;
}

std::vector<BoosterGroupSettings> BoosterContent::GroupsOf(const Progress::LevelData& level) const {
    std::vector<BoosterGroupSettings> out;
    out.reserve(level.BoosterSettings().size());
    // The level's entries hold a group id as text, while the results hold a pointer to the group.
    // An id without a group is skipped, so the result can be shorter than the level's list. The
    // pointers are valid only while this content lives.
    for (const Progress::BoosterGroupSettings& s : level.BoosterSettings())
        if (const BoosterGroupData* g = FindGroup(s.BoosterGroup)) out.push_back({s.ChanceWeight, g});
    return out;
}

std::unique_ptr<BoosterContent> BoosterContent::Load(const std::filesystem::path& assetsDir,
                                                     const std::vector<Progress::LevelData>& levels) {
    auto result = std::make_unique<BoosterContent>();

    // ---- the names of the booster templates the definitions may use
    const std::string templatesFile = (assetsDir / TemplatesFile).string();
    const nlohmann::json templatesDoc = ContentNode::ParseFile(templatesFile);
    // Only the key names of this file are used here, so the templates' own contents are not
    // checked.
    ContentNode(templatesDoc, templatesFile).ExpectObject();
    std::set<std::string> templates;
    for (auto it = templatesDoc.begin(); it != templatesDoc.end(); ++it)
        templates.insert(it.key());

    // ---- the definitions
    const std::string boostersFile = (assetsDir / BoostersFile).string();
    const nlohmann::json boostersDoc = ContentNode::ParseFile(boostersFile);
    const ContentNode root(boostersDoc, boostersFile);
    root.OnlyKeys({"boosters"});
    const ContentNode list = root.Required("boosters");
    if (list.Size() == 0) list.Fail("no boosters");
    // Entry i holds the names listed by definition i. They are collected first and resolved after
    // the loop, so a definition may name one that stands later in the file.
    std::vector<std::vector<std::string>> incompatible;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const ContentNode n = list.At(i);
        n.ExpectObject();
        std::unique_ptr<BoosterBaseData> d = MakeKind(n, n.Required("kind").Id(), templates);
        ReadBase(n, *d, templates);
        // The new definition is compared before it is added, so it only meets earlier ones and
        // never itself.
        for (const BoosterBaseData* other : result->_catalogue._boosters)
            if (other->Id() == d->Id())
                n.Required("id").Fail("duplicate booster id " + n.Required("id").Shown());
        if (const auto* trucks = dynamic_cast<const TruckMultiplierBoosterData*>(d.get()))
            CheckTruckModel(n, trucks->_truckModelOverridePrefab, assetsDir);
        if (d->KindName() == "truckMultiplier" && d->_duration > 0.0f)
            n.Required("duration")
                .Fail("a truck multiplier is permanent (its change is applied once): must be "
                      "0 or below, found " +
                      n.Required("duration").Shown());
        incompatible.push_back(Strings(n, "cannotBeUsedWhenActive"));
        result->Add(std::move(d));
    }
    // Runs after the last Add and before the first Find, so the lookups below cover the full
    // catalogue.
    result->_catalogue.Initialize();
    for (std::size_t i = 0; i < incompatible.size(); ++i)
        for (std::size_t k = 0; k < incompatible[i].size(); ++k) {
            const BoosterBaseData* other = result->_catalogue.Find(BoosterId(incompatible[i][k]));
            if (other == nullptr)
                list.At(i)
                    .Required("cannotBeUsedWhenActive")
                    .At(k)
                    .Fail("unknown booster \"" + incompatible[i][k] + "\"");
            // The index i must mean the same definition in the file, in incompatible and in
            // _boosters; each pass of the loop above adds one to each, and Initialize must not
            // reorder them. The link is one-way: if A lists B, B gains nothing unless it lists A.
            result->_catalogue._boosters[i]->_cannotBeUsedWhenActive.push_back(other);
        }

    // ---- the groups
    const std::string groupsFile = (assetsDir / GroupsFile).string();
    const nlohmann::json groupsDoc = ContentNode::ParseFile(groupsFile);
    const ContentNode groupsRoot(groupsDoc, groupsFile);
    groupsRoot.OnlyKeys({"groups"});
    const ContentNode groups = groupsRoot.Required("groups");
    for (std::size_t i = 0; i < groups.Size(); ++i) {
        const ContentNode n = groups.At(i);
        n.OnlyKeys({"id", "boosters"});
        BoosterGroupData group;
        group._id = n.Required("id").Id();
        // The current group is added only at the end of the pass, so this search sees just the
        // earlier ones.
        if (result->FindGroup(group._id) != nullptr)
            n.Required("id").Fail("duplicate booster group id \"" + group._id + "\"");
        const ContentNode entries = n.Required("boosters");
        if (entries.Size() == 0) entries.Fail("a booster group needs at least one booster");
        for (std::size_t k = 0; k < entries.Size(); ++k) {
            const ContentNode e = entries.At(k);
            e.OnlyKeys(
                {"booster", "chanceWeight", "adsChance", "delayBeforeSpawnMin", "delayBeforeSpawnMax"});
            const ContentNode id = e.Required("booster");
            // A fresh object for each entry, so delays given in one entry do not carry over to the
            // next.
            BoosterSettings s;
            s.Booster = result->_catalogue.Find(BoosterId(id.Id()));
            if (s.Booster == nullptr) id.Fail("unknown booster \"" + id.String() + "\"");
            // The fallback 0 is itself not above 0, so leaving this key out fails as well;
            // adsChance below may be absent and is then 0.
            s.ChanceWeight = AtLeast(e, "chanceWeight", 0.0f, 0.0f, true);
            s.AdsChance = Fraction(e, "adsChance", 0.0f);
            Range(e, "delayBeforeSpawnMin", "delayBeforeSpawnMax", s.DelayBeforeSpawnMin,
                  s.DelayBeforeSpawnMax);
            group._availableBoosters.push_back(s);
        }
        result->AddGroup(std::move(group));
    }

    // ---- every group a level lists exists
    const std::string levelsFile = (assetsDir / Progress::GameContent::LevelsFile).string();
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (std::size_t g = 0; g < levels[i].BoosterSettings().size(); ++g) {
            // The levels arrive already parsed, with no node to report on, so the key path is
            // built by hand, for example levels[2].boosterSettings[0].boosterGroup.
            const std::string& id = levels[i].BoosterSettings()[g].BoosterGroup;
            if (result->FindGroup(id) == nullptr)
                throw Progress::ContentError(levelsFile,
                                             "levels[" + std::to_string(i) + "].boosterSettings[" +
                                                 std::to_string(g) + "].boosterGroup",
                                             "unknown booster group \"" + id + "\" (see " + groupsFile + ")");
        }
    return result;
}

} // namespace Boosters
