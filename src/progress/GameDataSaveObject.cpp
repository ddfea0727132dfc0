/*
 * Turns the saved progress record into JSON text and back. Writing goes from ToJsonText to ToJson,
 * which builds the object with small helpers for floats and plant lists. Reading goes from
 * FromJson through one Field call per key to the Read overload for the target's type, so one bad
 * value does not stop the other keys from loading. Both directions spell the keys as separate
 * literals: a field that is added or renamed has to change in ToJson and in FromJson, or it is
 * lost on the next load.
 */
#include "progress/GameDataSaveObject.h"

#include "engine/services/JsonNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Progress {

using OJson = nlohmann::ordered_json;
using Json = nlohmann::json;

namespace {

// A float written with the fewest digits that read back as the same float
// (37.5, 0.1), not the digits of its double widening (0.10000000149011612).
double ShortestDouble(float f) {
    // JSON has no infinity or NaN, and the library would write null for them, so such a value is
    // stored as 0.
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    // to_chars without a precision picks the shortest digits that give the same float back, and it
    // writes no terminator. One byte is held back for the one strtod needs.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    *end = '\0';
    // Parsing those digits as a double gives the double nearest to the short text, which the JSON
    // writer then prints just as short: 0.1f becomes "0.1" and then the double 0.1.
    return std::strtod(buf, nullptr);
}

OJson FloatsJson(const std::vector<float>& values) {
    OJson out = OJson::array();
    for (float v : values)
        out.push_back(ShortestDouble(v));
    return out;
}

// One object per plant kind, in list order, such as {"id":"corn","count":3}. An empty list gives
// [] rather than null.
OJson PlantsJson(const std::vector<PlantMetaData>& plants) {
    OJson out = OJson::array();
    for (const auto& p : plants) {
        OJson e = OJson::object();
        e["id"] = p.id;
        e["count"] = p.count;
        out.push_back(std::move(e));
    }
    return out;
}

// Readers: true when the value has the type (null counts as "absent" and keeps
// the default without being wrong).
bool Read(const Json& v, bool& out) {
    // Strict on purpose: the numbers 0 and 1 or the text "true" are not taken as a switch.
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool Read(const Json& v, int& out) {
    return Engine::JsonToIntegral(v, out);
}
bool Read(const Json& v, std::int64_t& out) {
    return Engine::JsonToIntegral(v, out);
}

bool Read(const Json& v, float& out) {
    // Whole numbers pass too, so a percentage stored as 40 reads as 40.0f.
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Beyond float's range it would be read as infinity.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool Read(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

// Builds a local entry and hands it over only when both members were readable. A missing or null
// member keeps its default, so {"id":"corn"} gives a count of 0, while {"id":"corn","count":"3"}
// is refused as a whole.
bool Read(const Json& v, PlantMetaData& out) {
    if (!v.is_object()) return false;
    PlantMetaData p;
    auto id = v.find("id");
    auto count = v.find("count");
    if (id != v.end() && !id->is_null() && !Read(*id, p.id)) return false;
    if (count != v.end() && !count->is_null() && !Read(*count, p.count)) return false;
    out = std::move(p);
    return true;
}

// Same scheme as for plants, but these keys start with a capital letter and key lookup is
// case-sensitive.
bool Read(const Json& v, LevelToBest& out) {
    if (!v.is_object()) return false;
    LevelToBest b;
    auto id = v.find("Id");
    auto best = v.find("Best");
    if (id != v.end() && !id->is_null() && !Read(*id, b.Id)) return false;
    if (best != v.end() && !best->is_null() && !Read(*best, b.Best)) return false;
    out = std::move(b);
    return true;
}

// An object with one wrong flag is refused as a whole, so both flags of the record stay at their
// defaults.
bool Read(const Json& v, GDPRData& out) {
    if (!v.is_object()) return false;
    GDPRData g;
    auto shown = v.find("GDPRShown");
    auto consent = v.find("PrivacyUserConsent");
    if (shown != v.end() && !shown->is_null() && !Read(*shown, g.GDPRShown)) return false;
    if (consent != v.end() && !consent->is_null() && !Read(*consent, g.PrivacyUserConsent)) return false;
    out = g;
    return true;
}

// All or nothing: one unreadable element, null included, refuses the list, so [10, null] leaves
// out as it was instead of giving a shortened list. That matters for bestPercentLevels, where the
// position is the level number. The template stands below the other overloads because those for
// float and string elements are found only if declared before it.
template <class T> bool Read(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    std::vector<T> items;
    items.reserve(v.size());
    for (const Json& e : v) {
        T item{};
        if (!Read(e, item)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

// Copies one key of the record into target. Absent and null both mean "keep the default" and are
// not reported; a value that is present but refused by Read adds the key to wrongKeys. For nested
// values the outer key is the one listed, for example "LevelToBest" for a bad Best inside it.
template <class T>
void Field(const Json& object, const char* key, T& target, std::vector<std::string>& wrongKeys) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (!Read(*it, target)) wrongKeys.emplace_back(key);
}

} // namespace

// ordered_json keeps keys in the order they are first assigned, so the order of these statements
// is the order in the text. Plain json would sort them by name.
OJson GameDataSaveObject::ToJson() const {
    OJson j = OJson::object();
    j["isSfxOn"] = isSfxOn;
    j["isMusicOn"] = isMusicOn;
    j["isVibroOn"] = isVibroOn;
    j["playerName"] = playerName;
    j["bestPercentLevels"] = FloatsJson(bestPercentLevels);
    j["HarvestedPlantsData"] = PlantsJson(HarvestedPlantsData);
    j["NonTransferredPlants"] = PlantsJson(NonTransferredPlants);
    j["lastOpenLevel"] = lastOpenLevel;
    j["LastOpenLevelId"] = LastOpenLevelId;
    j["StartBigger"] = StartBigger;
    OJson bests = OJson::array();
    // Inside this member function LevelToBest and GDPRData name the fields, which hide the types
    // of the same name.
    for (const auto& b : LevelToBest) {
        OJson e = OJson::object();
        e["Id"] = b.Id;
        e["Best"] = ShortestDouble(b.Best);
        bests.push_back(std::move(e));
    }
    j["LevelToBest"] = std::move(bests);
    OJson gdpr = OJson::object();
    gdpr["GDPRShown"] = GDPRData.GDPRShown;
    gdpr["PrivacyUserConsent"] = GDPRData.PrivacyUserConsent;
    j["GDPRData"] = std::move(gdpr);
    j["TotalSessionsPlayed"] = TotalSessionsPlayed;
    j["RateUsDeniedCompletely"] = RateUsDeniedCompletely;
    j["RateUsFirstCancelDone"] = RateUsFirstCancelDone;
    j["RateUsSecondCancelPerformed"] = RateUsSecondCancelPerformed;
    j["LastCancelTime"] = LastCancelTime;
    j["RateUsLevelUnlocks"] = RateUsLevelUnlocks;
    j["RateUsSessionsPlayed"] = RateUsSessionsPlayed;
    j["CurrentSkinGroup"] = CurrentSkinGroup;
    j["UnlockedSkinGroups"] = OJson(UnlockedSkinGroups);
    j["ABGroup"] = ABGroup;
    j["ABTestName"] = ABTestName;
    j["CombinedAB"] = CombinedAB;
    j["colourBlindSafe"] = colourBlindSafe;
    j["reducedMotion"] = reducedMotion;
    j["textScale"] = textScale;
    return j;
}

std::string GameDataSaveObject::ToJsonText() const {
    // Replace, not throw, on invalid UTF-8 (a typed name): saving must not fail.
    return ToJson().dump(-1, ' ', false, OJson::error_handler_t::replace);
}

// Starts from a default record and overwrites what can be read. wrongKeys is appended to, not
// cleared. For example {"isSfxOn":"yes","textScale":110} leaves isSfxOn true, sets textScale to
// 100 and lists both keys.
GameDataSaveObject GameDataSaveObject::FromJson(const Json& o, std::vector<std::string>& wrongKeys) {
    GameDataSaveObject r;
    Field(o, "isSfxOn", r.isSfxOn, wrongKeys);
    Field(o, "isMusicOn", r.isMusicOn, wrongKeys);
    Field(o, "isVibroOn", r.isVibroOn, wrongKeys);
    Field(o, "playerName", r.playerName, wrongKeys);
    Field(o, "bestPercentLevels", r.bestPercentLevels, wrongKeys);
    Field(o, "HarvestedPlantsData", r.HarvestedPlantsData, wrongKeys);
    Field(o, "NonTransferredPlants", r.NonTransferredPlants, wrongKeys);
    Field(o, "lastOpenLevel", r.lastOpenLevel, wrongKeys);
    Field(o, "LastOpenLevelId", r.LastOpenLevelId, wrongKeys);
    Field(o, "StartBigger", r.StartBigger, wrongKeys);
    Field(o, "LevelToBest", r.LevelToBest, wrongKeys);
    Field(o, "GDPRData", r.GDPRData, wrongKeys);
    Field(o, "TotalSessionsPlayed", r.TotalSessionsPlayed, wrongKeys);
    Field(o, "RateUsDeniedCompletely", r.RateUsDeniedCompletely, wrongKeys);
    Field(o, "RateUsFirstCancelDone", r.RateUsFirstCancelDone, wrongKeys);
    Field(o, "RateUsSecondCancelPerformed", r.RateUsSecondCancelPerformed, wrongKeys);
    Field(o, "LastCancelTime", r.LastCancelTime, wrongKeys);
    Field(o, "RateUsLevelUnlocks", r.RateUsLevelUnlocks, wrongKeys);
    Field(o, "RateUsSessionsPlayed", r.RateUsSessionsPlayed, wrongKeys);
    Field(o, "CurrentSkinGroup", r.CurrentSkinGroup, wrongKeys);
    Field(o, "UnlockedSkinGroups", r.UnlockedSkinGroups, wrongKeys);
    Field(o, "ABGroup", r.ABGroup, wrongKeys);
    Field(o, "ABTestName", r.ABTestName, wrongKeys);
    Field(o, "CombinedAB", r.CombinedAB, wrongKeys);
    Field(o, "colourBlindSafe", r.colourBlindSafe, wrongKeys);
    Field(o, "reducedMotion", r.reducedMotion, wrongKeys);
    Field(o, "textScale", r.textScale, wrongKeys);
    // A size the menu does not offer would leave texts unchecked against their widgets.
    if (!IsTextScale(r.textScale)) {
        r.textScale = 100;
        // A textScale of the wrong type is not listed twice: Field has reported it and left the
        // default 100, which passes the check above.
        wrongKeys.emplace_back("textScale");
    }
    return r;
}

} // namespace Progress
