// The shipped colours of colour-blind safe mode, checked with the simulation:
// every pair of the eight player colours, every crop against the mode's ground,
// and the pick-up badges against the field stay at least 20 CIEDE2000 apart
// under normal vision, protanopia, deuteranopia and tritanopia. Also how a bad
// palette file is refused.
#include "progress/SafePalette.h"
#include "progress/ContentError.h"
#include "support/AssetsDir.h"
#include "util/ColourScience.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Util::ColourScience;
using Util::ColourVision;

constexpr double MinimumApart = 20.0;

nlohmann::json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    return nlohmann::json::parse(in);
}

glm::vec3 Hex(const std::string& text) {
    const auto channel = [&](int at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f; };
    return {channel(1), channel(3), channel(5)};
}

struct Named {
    std::string Name;
    glm::vec3 Colour;
};

// Every colour a crop is drawn in: each slot of each model a plant kind grows as.
std::vector<Named> CropColours() {
    const std::filesystem::path assets = TestSupport::AssetsDir();
    std::vector<Named> out;
    const nlohmann::json plants = Read(assets / "plants.json");
    for (const auto& plant : plants["plants"])
        for (const auto& prefab : plant["plantPrefabs"]) {
            const std::string model = prefab["plantPrefab"];
            const nlohmann::json doc = Read(assets / "models" / (model + ".json"));
            for (const auto& slot : doc["slots"])
                out.push_back({model + "/" + slot["name"].get<std::string>(), Hex(slot["color"])});
        }
    return out;
}

// Fails for every vision under which a and b come closer than the minimum.
void ExpectApart(const Named& a, const Named& b) {
    for (ColourVision v : ColourScience::AllVisions) {
        const double d = ColourScience::Difference(a.Colour, b.Colour, v);
        EXPECT_GE(d, MinimumApart) << a.Name << " against " << b.Name << " under vision "
                                   << static_cast<int>(v);
    }
}

class SafePaletteTest : public ::testing::Test {
protected:
    void SetUp() override { palette.Load(TestSupport::AssetsDir()); }
    Progress::SafePalette palette;
};

TEST_F(SafePaletteTest, EveryPairOfPlayerColoursStaysApartForEveryVision) {
    for (int i = 0; i < Progress::SafePalette::PlayerSlots; ++i)
        for (int j = i + 1; j < Progress::SafePalette::PlayerSlots; ++j)
            ExpectApart({"player " + std::to_string(i), glm::vec3(palette.PlayerColour(i))},
                        {"player " + std::to_string(j), glm::vec3(palette.PlayerColour(j))});
    EXPECT_EQ(palette.PlayerColour(8), palette.PlayerColour(0)) << "a ninth player wraps round";
}

TEST_F(SafePaletteTest, CropsStandApartFromTheMownGroundAndPickupsFromTheField) {
    const std::vector<Named> crops = CropColours();
    ASSERT_GE(crops.size(), 6u);
    const Named ground{"ground", glm::vec3(palette.Ground)};
    const Named ring{"pick-up ring", glm::vec3(palette.PickupRing)};
    for (const Named& crop : crops) {
        ExpectApart(crop, ground);
        ExpectApart(ring, crop);
    }
    ExpectApart(ring, ground);

    // Inside the ring, each icon reads against its badge, and the advert sign against its disc.
    const nlohmann::json pickups = Read(TestSupport::AssetsDir() / "boosters" / "pickups.json");
    const Named glyph{"icon glyph", Hex(pickups["pickup"]["iconColor"])};
    for (const auto& [sprite, icon] : pickups["icons"].items())
        ExpectApart(glyph, {"badge " + sprite, Hex(icon["color"])});
    ExpectApart({"advert sign", Hex(pickups["pickup"]["adsIcon"]["color"])}, ring);
}

TEST(SafePaletteFileTest, ABadFileIsRefusedNamingTheFileAndKeyPath) {
    const std::string seven = R"("#000000","#111111","#222222","#333333","#444444","#555555","#666666")";
    const std::string eight = seven + R"(,"#777777")";
    struct Case {
        const char* name;
        std::string json;
        const char* expected;
    };
    const Case cases[] = {
        {"seven players", R"({"players": [)" + seven + R"(], "ground": "#000000", "pickupRing": "#000000"})",
         "f.json: players: needs exactly 8 colours"},
        {"no ground", R"({"players": [)" + eight + R"(], "pickupRing": "#000000"})", "ground"},
        {"a misspelt key", R"({"players": [)" + eight + R"(], "ground": "#000000", "pickupRng": "#000000"})",
         "pickupRng"},
        {"not a colour", R"({"players": [)" + eight + R"(], "ground": "brown", "pickupRing": "#000000"})",
         "brown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress::SafePalette p;
        try {
            p.FromJson(nlohmann::json::parse(c.json), "f.json");
            ADD_FAILURE() << "accepted";
        } catch (const Progress::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

} // namespace
