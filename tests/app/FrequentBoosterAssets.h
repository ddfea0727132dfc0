#pragma once
// A copy of the shipped designer data in which every level offers the group of
// all nine booster kinds, spawning often, for whole matches full of boosters;
// by default never behind an advert (those wait for an offer the autopilot
// never takes).
#include "support/AssetsDir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace AppTests {

// Copies the assets to assets and rewrites them so, each pick-up behind an advert with adsChance;
// returns the level ids in order.
inline std::vector<std::string> CopyAssetsWithFrequentBoosters(const std::filesystem::path& assets,
                                                               double adsChance = 0.0) {
    using nlohmann::json;
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return json::parse(in);
    };
    const auto write = [](const std::filesystem::path& p, const json& doc) {
        std::ofstream(p) << doc.dump(2);
    };
    std::filesystem::copy(TestSupport::AssetsDir(), assets, std::filesystem::copy_options::recursive);
    json groups = read(assets / "boosters" / "groups.json");
    for (json& g : groups["groups"])
        if (g["id"] == "everything")
            for (json& b : g["boosters"]) {
                b["adsChance"] = adsChance;
                b["delayBeforeSpawnMin"] = 0.5;
                b["delayBeforeSpawnMax"] = 1.5;
            }
    write(assets / "boosters" / "groups.json", groups);
    json levels = read(assets / "levels.json");
    std::vector<std::string> ids;
    for (json& l : levels["levels"]) {
        l["boosterSettings"] = json::array({{{"chanceWeight", 1}, {"boosterGroup", "everything"}}});
        l["maxBoosterGroupsToSelect"] = 1;
        ids.push_back(l["levelId"].get<std::string>());
    }
    write(assets / "levels.json", levels);
    return ids;
}

} // namespace AppTests
