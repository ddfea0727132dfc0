// The real game in a virtual X server. A windowed run without a level opens
// on the main menu: its picture shows the first field of the carousel with its
// crop and the user's harvester on it. Play tapped through --input starts the
// first level: after a few seconds the picture shows the match (not blank, the
// field covered by the level's crop colours, and the user's harvester where the
// game camera looks: the camera follows it, so its body is in the middle).
#include "ScreenshotAnalysis.h"

#include "support/AssetsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using WindowTests::ParseHex;
using WindowTests::Picture;
using WindowTests::PixelClassifier;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Runs argv and returns its exit code (-1 when it could not start or did not exit).
int RunProgram(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The colours of what a match shows, from the game's own designer data: the
// crops of the level ("crop:"), those of the other kinds ("othercrop:"), the
// bare soil, the fence and the land around it, the user's harvester (any variant of
// the default skin group), the sky.
PixelClassifier MatchColours(const std::string& levelId, std::set<std::string>& cropClasses,
                             std::set<std::string>& otherCropClasses) {
    const fs::path assets = TestSupport::AssetsDir();
    // The colours a model draws with: each primitive's slot colour times its tint
    // (read into a named object: a range over a temporary's member dangles). With
    // mainOnly, only the colours covering at least a quarter of its surface: what
    // a plant looks like from the game camera, not the tassel on its top.
    const auto slots = [&](const std::string& name, bool mainOnly = false) {
        const nlohmann::json model = ReadJson(assets / "models" / (name + ".json"));
        std::map<std::string, glm::vec3> slotColour;
        for (const auto& slot : model["slots"])
            slotColour[slot["name"].get<std::string>()] = ParseHex(slot["color"].get<std::string>());
        std::vector<std::pair<glm::vec3, float>> areas;
        float total = 0.0f;
        for (const auto& prim : model["primitives"]) {
            glm::vec3 colour = slotColour[prim["slot"].get<std::string>()];
            if (prim.contains("tint")) colour *= ParseHex(prim["tint"].get<std::string>());
            const std::string type = prim["type"];
            float area = 1.0f;
            if (type == "quad") {
                area = prim["size"][0].get<float>() * prim["size"][1].get<float>();
            } else if (type == "box") {
                const float x = prim["size"][0], y = prim["size"][1], z = prim["size"][2];
                area = 2.0f * (x * y + y * z + x * z);
            } else if (prim.contains("radius")) {
                const float r = prim["radius"], h = prim["height"];
                area = type == "cone" ? 3.14159f * r * std::sqrt(r * r + h * h) : 6.28318f * r * h;
            }
            total += area;
            auto it =
                std::find_if(areas.begin(), areas.end(), [&](const auto& a) { return a.first == colour; });
            if (it == areas.end())
                areas.emplace_back(colour, area);
            else
                it->second += area;
        }
        std::vector<glm::vec3> out;
        for (const auto& [colour, area] : areas)
            if (!mainOnly || area >= 0.25f * total) out.push_back(colour);
        return out;
    };
    PixelClassifier c;
    nlohmann::json level;
    const nlohmann::json levels = ReadJson(assets / "levels.json");
    for (const auto& l : levels["levels"])
        if (l["levelId"] == levelId) level = l;
    std::set<std::string> kinds;
    for (const auto& p : level["plants"])
        kinds.insert(p["plantId"].get<std::string>());
    const nlohmann::json plants = ReadJson(assets / "plants.json");
    for (const auto& kind : plants["plants"]) {
        const bool grown = kinds.count(kind["id"].get<std::string>()) != 0;
        const std::string cls = (grown ? "crop:" : "othercrop:") + kind["id"].get<std::string>();
        (grown ? cropClasses : otherCropClasses).insert(cls);
        for (const auto& prefab : kind["plantPrefabs"])
            for (const glm::vec3& colour : slots(prefab["plantPrefab"].get<std::string>(), true))
                c.Add(cls, colour);
    }
    for (const glm::vec3& colour : slots("ground"))
        c.Add("ground", colour);
    for (const glm::vec3& colour : slots("wall"))
        c.Add("wall", colour);
    for (const glm::vec3& colour : slots("surroundings"))
        c.Add("surroundings", colour);
    // The user starts in a variant of the default skin group.
    const auto skins = ReadJson(assets / "skins" / "skin_groups.json");
    const auto group = ReadJson(assets / "skins" / (skins["defaultSkinGroup"].get<std::string>() + ".json"));
    for (const auto& skin : group["skins"])
        c.Add("harvester", ParseHex(skin["color"].get<std::string>()));
    c.Add("sky", {0.55f, 0.72f, 0.86f});
    return c;
}

int Sum(const std::map<std::string, int>& counts, const std::set<std::string>& classes) {
    int n = 0;
    for (const auto& [cls, count] : counts)
        if (classes.count(cls)) n += count;
    return n;
}

class WindowedMatch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(CROPCHAIN_XVFB_RUN)) GTEST_SKIP() << "xvfb-run is not installed";
        if (!fs::exists(CROPCHAIN_PROGRAM)) GTEST_SKIP() << "the game program is not built";
    }
    TestSupport::TempDir dir;
};

TEST_F(WindowedMatch, PlayTappedInTheMenuStartsTheFirstLevelWithItsCropAndTheUsersHarvester) {
    const fs::path shot = dir.Path() / "match.png";
    const fs::path log = dir.Path() / "run.log";
    // Without --level the window opens on the menu; play, tapped at 0.5 s, starts the first level
    // about a second later, and 390 frames leave it some 5 s of play.
    // --strict: an error logged or a per-frame exception caught on the way fails the run (exit 4).
    // --fps: the window steps a virtual clock, so the picture is the same however loaded the machine is.
    std::ofstream(dir.Path() / "play.jsonl") << R"({"t": 0.5, "tap": "MainMenu/Play"})"
                                             << "\n";
    const int code = RunProgram({CROPCHAIN_XVFB_RUN, "-a", "-s", "-screen 0 540x960x24", CROPCHAIN_PROGRAM,
                                 "--strict", "--frames", "390", "--fps", "60", "--seed", "7", "--screenshot",
                                 shot.string(), "--data-dir", (dir.Path() / "data").string(), "--input",
                                 (dir.Path() / "play.jsonl").string()},
                                log);
    ASSERT_EQ(code, 0) << ReadText(log);
    ASSERT_TRUE(fs::exists(shot)) << "no screenshot written\n" << ReadText(log);
    // Kept beside the test program for a look after a failure.
    std::error_code ec;
    fs::copy_file(shot, fs::path(CROPCHAIN_WINDOW_ARTIFACTS) / "window_match.png",
                  fs::copy_options::overwrite_existing, ec);

    const Picture picture = Picture::Load(shot);
    ASSERT_EQ(picture.Width, 540);
    ASSERT_EQ(picture.Height, 960);
    EXPECT_GT(PixelClassifier::DistinctColours(picture), 200) << "the frame is blank or flat";

    const std::string firstLevel = ReadJson(TestSupport::AssetsDir() / "levels.json")["levels"][0]["levelId"];
    std::set<std::string> crops, otherCrops;
    const PixelClassifier colours = MatchColours(firstLevel, crops, otherCrops);
    const auto all = colours.Count(picture, 0, 0, picture.Width, picture.Height);
    for (const auto& [cls, count] : all)
        std::cout << "  " << cls << ": " << count << "\n";
    EXPECT_LT(all.count("sky") ? all.at("sky") : 0, picture.Width * picture.Height / 2) << "mostly empty sky";

    // The field: crop and the soil between plants and in mown swaths (the land
    // beyond the fence is another colour). After 300 frames (5 game seconds) the
    // camera behind the user's harvester also sees its own swath and the rivals'
    // (wider where boosters widened a reel or swept a circle), so standing crop is
    // a fair share rather than all of it; and the crop drawn must be the level's own kinds.
    const int crop = Sum(all, crops);
    const int otherCrop = Sum(all, otherCrops);
    const int ground = all.count("ground") ? all.at("ground") : 0;
    const int field = crop + otherCrop + ground;
    ASSERT_GT(field, picture.Width * picture.Height / 8) << "hardly any field in view";
    EXPECT_GT(crop * 5, field) << "the field shows hardly any crop";
    EXPECT_GT(crop, otherCrop * 4) << "the crop drawn is not the level's";

    // The user's harvester is where the camera looks.
    const auto centre = colours.Count(picture, picture.Width / 3, picture.Height / 3, picture.Width * 2 / 3,
                                      picture.Height * 2 / 3);
    const int body = centre.count("harvester") ? centre.at("harvester") : 0;
    EXPECT_GT(body, 400) << "no harvester body in the middle of the picture";
}

TEST_F(WindowedMatch, ABoosterPickupSpawnedFromTheDebugPanelShowsItsBadgeBesideTheUsersHarvester) {
    const fs::path shot = dir.Path() / "pickup.png";
    const fs::path log = dir.Path() / "run.log";
    const fs::path script = dir.Path() / "spawn.jsonl";
    // The debug panel's option puts it beside the user's harvester, which drives on past it.
    // Timed in game seconds, so the picture is taken just after it grew in however fast frames come.
    std::ofstream(script) << "{\"t\": 4.2, \"option\": \"Spawn speed\"}\n";
    const int code = RunProgram({CROPCHAIN_XVFB_RUN,
                                 "-a",
                                 "-s",
                                 "-screen 0 540x960x24",
                                 CROPCHAIN_PROGRAM,
                                 "--strict",
                                 "--level",
                                 "meadow",
                                 "--duration",
                                 "4.6",
                                 "--fps",
                                 "60",
                                 "--seed",
                                 "7",
                                 "--screenshot",
                                 shot.string(),
                                 "--input",
                                 script.string(),
                                 "--data-dir",
                                 (dir.Path() / "data").string()},
                                log);
    ASSERT_EQ(code, 0) << ReadText(log);
    std::error_code ec;
    fs::copy_file(shot, fs::path(CROPCHAIN_WINDOW_ARTIFACTS) / "window_pickup.png",
                  fs::copy_options::overwrite_existing, ec);

    // The badge's colour is the one the pick-up design gives the speed booster's icon.
    const fs::path assets = TestSupport::AssetsDir();
    std::string sprite;
    const nlohmann::json boosters = ReadJson(assets / "boosters" / "boosters.json");
    for (const auto& b : boosters["boosters"])
        if (b["id"] == "speed") sprite = b["sprite"].get<std::string>();
    const nlohmann::json design = ReadJson(assets / "boosters" / "pickups.json");
    ASSERT_TRUE(design["icons"].contains(sprite)) << sprite;
    std::set<std::string> crops, otherCrops;
    PixelClassifier colours =
        MatchColours(ReadJson(assets / "levels.json")["levels"][0]["levelId"], crops, otherCrops);
    colours.Add("badge", ParseHex(design["icons"][sprite]["color"].get<std::string>()));

    const Picture picture = Picture::Load(shot);
    const auto all = colours.Count(picture, 0, 0, picture.Width, picture.Height);
    const int badge = all.count("badge") ? all.at("badge") : 0;
    // A badge a few units across at that distance covers thousands of pixels; nothing else has its colour.
    EXPECT_GT(badge, 1500) << "no pick-up badge in the picture";
}

TEST_F(WindowedMatch, TheMenuShowsTheFirstFieldWithItsCropAndTheUsersHarvesterOnIt) {
    const fs::path shot = dir.Path() / "menu.png";
    const fs::path log = dir.Path() / "run.log";
    const int code = RunProgram({CROPCHAIN_XVFB_RUN, "-a", "-s", "-screen 0 540x960x24", CROPCHAIN_PROGRAM,
                                 "--strict", "--frames", "120", "--fps", "60", "--seed", "7", "--screenshot",
                                 shot.string(), "--data-dir", (dir.Path() / "data").string()},
                                log);
    ASSERT_EQ(code, 0) << ReadText(log);
    ASSERT_TRUE(fs::exists(shot)) << "no screenshot written\n" << ReadText(log);
    std::error_code ec;
    fs::copy_file(shot, fs::path(CROPCHAIN_WINDOW_ARTIFACTS) / "window_menu.png",
                  fs::copy_options::overwrite_existing, ec);

    const Picture picture = Picture::Load(shot);
    ASSERT_EQ(picture.Width, 540);
    ASSERT_EQ(picture.Height, 960);
    EXPECT_GT(PixelClassifier::DistinctColours(picture), 200) << "the frame is blank or flat";

    // The carousel's field tile, the first level's crop and the default skin, from the designer data.
    const fs::path assets = TestSupport::AssetsDir();
    const std::string firstLevel = ReadJson(assets / "levels.json")["levels"][0]["levelId"];
    std::set<std::string> crops, otherCrops;
    MatchColours(firstLevel, crops, otherCrops);
    PixelClassifier colours;
    const auto add = [&](const std::string& cls, const std::string& model) {
        // Read into a named object: a range over a temporary's member dangles.
        const nlohmann::json read = ReadJson(assets / "models" / (model + ".json"));
        for (const auto& slot : read["slots"])
            colours.Add(cls, ParseHex(slot["color"].get<std::string>()));
    };
    add("menufield", "menu_field");
    const nlohmann::json plants = ReadJson(assets / "plants.json");
    for (const auto& kind : plants["plants"])
        if (crops.count("crop:" + kind["id"].get<std::string>()))
            for (const auto& prefab : kind["plantPrefabs"])
                add("crop", prefab["plantPrefab"].get<std::string>());
    const auto skins = ReadJson(assets / "skins" / "skin_groups.json");
    const auto group = ReadJson(assets / "skins" / (skins["defaultSkinGroup"].get<std::string>() + ".json"));
    for (const auto& skin : group["skins"])
        colours.Add("harvester", ParseHex(skin["color"].get<std::string>()));
    // The selected field stands between the name plate and the next-field panel.
    const auto field = colours.Count(picture, 0, picture.Height / 8, picture.Width, picture.Height / 2);
    for (const auto& [cls, count] : field)
        std::cout << "  " << cls << ": " << count << "\n";
    const auto count = [&](const std::string& cls) { return field.count(cls) ? field.at(cls) : 0; };
    EXPECT_GT(count("menufield"), picture.Width * picture.Height / 40) << "no field tile in view";
    EXPECT_GT(count("crop"), 2000) << "the open field shows no crop";
    EXPECT_GT(count("harvester"), 2000) << "no menu harvester on the field";
}

} // namespace

// The hidden --frame-report: the figures a frame-rate measurement reads, from a short uncapped run.
TEST_F(WindowedMatch, TheFrameReportCountsTheFramesAndDrawCallsOfTheRun) {
    const fs::path report = dir.Path() / "frames.json";
    const fs::path log = dir.Path() / "run.log";
    const int code =
        RunProgram({CROPCHAIN_XVFB_RUN, "-a", "-s", "-screen 0 540x960x24", CROPCHAIN_PROGRAM, "--strict",
                    "--level", "meadow", "--frames", "40", "--fps", "60", "--seed", "7", "--uncapped",
                    "--frame-report", report.string(), "--data-dir", (dir.Path() / "data").string()},
                   log);
    ASSERT_EQ(code, 0) << ReadText(log);
    const nlohmann::json r = ReadJson(report);
    // The first frame has no frame time before it: 39 of the 40 are counted.
    EXPECT_EQ(r["frames"], 39);
    EXPECT_GT(r["seconds"].get<double>(), 0.0);
    EXPECT_NEAR(r["fps"].get<double>(), 39.0 / r["seconds"].get<double>(), 1e-6);
    // The match draws its field, harvesters and interface, some of it into the shadow map.
    EXPECT_GT(r["shadowDrawCalls"].get<double>(), 0.0);
    EXPECT_GT(r["drawCalls"].get<double>(), r["shadowDrawCalls"].get<double>());
    EXPECT_GT(r["triangles"].get<double>(), 1000.0);
    EXPECT_GT(r["cpuMsPerFrame"].get<double>(), 0.0);
    EXPECT_GT(r["mainCpuMsPerFrame"].get<double>(), 0.0);
    EXPECT_LE(r["mainCpuMsPerFrame"].get<double>(), r["cpuMsPerFrame"].get<double>());
    EXPECT_EQ(r["quality"], "High");
    EXPECT_EQ(r["uncapped"], true);
    EXPECT_EQ(r["width"], 540);
    EXPECT_EQ(r["height"], 960);
}
