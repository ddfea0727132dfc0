/*
 * Loads models from JSON and checks both the results and the error reports. Text goes through
 * ModelLibrary::Parse to become a Model, whose mesh has one sub-mesh for each slot, in slot order,
 * and LoadDirectory does this for files and keeps the models by name. Faults in the input surface
 * as a ModelError carrying the file, the path of the offending key and a message. The tests cover
 * the models in the assets folder, small inline texts and a temporary directory with one good and
 * one bad file.
 */
#include "engine/render/ModelLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace {
// Starts from this source file's own path, three folders below the one that holds assets, so the
// test does not depend on a model path being passed in but does need the source tree when it runs.
const std::filesystem::path kModels =
    std::filesystem::path(__FILE__).parent_path() / "../../../assets/models";

// Lists every loaded model as "name=count", so that one failed limit shows the counts of all
// models together.
std::string PlantTriangleReport(const ModelLibrary& lib) {
    std::string out;
    for (const auto& name : lib.Names())
        out += name + "=" + std::to_string(lib.Get(name).TriangleCount()) + " ";
    return out;
}
} // namespace

TEST(ModelLibrary, ShippedModelsLoadWithOneSubMeshPerSlot) {
    ModelLibrary lib;
    lib.LoadDirectory(kModels);
    for (const char* name : {"harvester_body", "reel", "truck", "cargo_prop", "sheaf", "wall", "ground",
                             "wheat_a", "wheat_b", "corn_a", "corn_b", "rice_a", "rice_b"}) {
        const Model* m = lib.Find(name);
        // Stops the test at a missing model, because the lines below dereference the pointer.
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->GetMesh().SubMeshCount(), static_cast<int>(m->Slots().size())) << name;
        EXPECT_GT(m->GetMesh().Bounds().Radius, 0.0f) << name;
        for (int s = 0; s < static_cast<int>(m->Slots().size()); ++s)
            EXPECT_EQ(m->DefaultMaterial(s).Color(), m->Slots()[s].Color) << name;
    }
    // Plants are drawn by the tens of thousands on a software rasteriser: a
    // handful of triangles each, in one slot (instanced draws use sub-mesh 0).
    for (const auto& name : lib.Names()) {
        bool plant = false;
        // A search with rfind limited to position 0 is a prefix test: "wheat_a" matches "wheat",
        // while a name with the word further in would not.
        for (const char* kind : {"wheat", "barley", "corn", "rice", "sunflower", "pumpkin", "cabbage"})
            plant = plant || name.rfind(kind, 0) == 0;
        if (!plant) continue;
        const Model& m = lib.Get(name);
        EXPECT_LE(m.TriangleCount(), 24u) << PlantTriangleReport(lib);
        EXPECT_EQ(m.Slots().size(), 1u) << name;
        EXPECT_TRUE(m.DefaultMaterial(0).DoubleSided) << name;
    }
}

TEST(ModelLibrary, SlotWithoutPrimitivesStillHasItsSubMesh) {
    auto m = ModelLibrary::Parse(R"({"slots":[{"name":"a","color":"#FF0000"},{"name":"b","color":"#00FF00"}],
        "primitives":[{"type":"box","slot":"b","size":[1,1,1]}]})",
                                 "t.json", "t");
    // Sub-mesh numbers must stay equal to slot numbers, so the unused slot "a" keeps an empty
    // sub-mesh 0. Without it, "b" would move to 0 and be paired with the wrong material. The box
    // has 6 faces of 2 triangles, which gives 12.
    ASSERT_EQ(m->GetMesh().SubMeshCount(), 2);
    EXPECT_EQ(m->GetMesh().TriangleCount(0), 0u);
    EXPECT_EQ(m->GetMesh().TriangleCount(1), 12u);
    EXPECT_EQ(m->SlotIndex("b"), 1);
    EXPECT_EQ(m->SlotIndex("c"), -1);
}

// One faulty text with the error it must produce.
struct BadModelCase {
    const char* Json;
    // Path of the key at fault, with array positions counted from 0: "primitives[0].size[1]" is
    // the second number of the first primitive's size. It is empty when the document as a whole is
    // at fault.
    const char* Key;
    const char* Fragment; // part of the message
};

// Needs no state of its own; it exists so that the test body below runs once for each case in the
// list.
class ModelLibraryErrors : public ::testing::TestWithParam<BadModelCase> {};

TEST_P(ModelLibraryErrors, NameTheFileKeyAndValue) {
    const BadModelCase& c = GetParam();
    try {
        ModelLibrary::Parse(c.Json, "assets/models/bad.json", "bad");
        // Reached only if Parse() returned normally. An exception of another type is not caught
        // here, and the test framework reports it as a failure.
        FAIL() << "accepted: " << c.Json;
    } catch (const ModelError& e) {
        EXPECT_EQ(e.File(), "assets/models/bad.json");
        EXPECT_EQ(e.KeyPath(), c.Key) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.Fragment), std::string::npos) << e.what();
        // The message must begin with the file name and a colon, not merely contain them.
        EXPECT_EQ(std::string(e.what()).rfind("assets/models/bad.json: ", 0), 0u) << e.what();
    }
}

// A valid "slots" member, so that a case using it fails for its own fault and not for missing
// slots. Neighbouring string literals are joined by the compiler: "{" SLOT R"(,"primitives":[]})"
// becomes one complete object.
#define SLOT R"("slots":[{"name":"body","color":"#102030"}])"
// Some cases mark fine distinctions. The number 1e999 is well formed but too large for a double,
// and counts as invalid JSON. An empty key is reported as two quote marks, which keeps it apart
// from the empty path of a whole-document error. A size with too few numbers is blamed on "size",
// but a zero inside a full one on its own element.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelLibraryErrors,
    ::testing::Values(
        BadModelCase{"{", "", "not valid JSON"}, BadModelCase{R"({"slots": 1e999})", "", "not valid JSON"},
        BadModelCase{"[]", "", "object at the top"}, BadModelCase{R"({"": 1})", "\"\"", "unknown key"},
        BadModelCase{R"({"primitives":[{"type":"box","slot":"body","size":[1,1,1]}]})", "slots", "missing"},
        BadModelCase{"{" SLOT R"(,"primitives":[]})", "primitives", "non-empty array"},
        BadModelCase{"{" SLOT R"(,"primitives":[{"type":"sphere","slot":"body"}]})", "primitives[0].type",
                     "\"sphere\""},
        BadModelCase{"{" SLOT R"(,"primitives":[{"type":"box","slot":"wheel","size":[1,1,1]}]})",
                     "primitives[0].slot", "no slot of that name"},
        BadModelCase{"{" SLOT R"(,"primitives":[{"type":"box","slot":"body","size":[1,0,1]}]})",
                     "primitives[0].size[1]", "above 0"},
        BadModelCase{"{" SLOT R"(,"primitives":[{"type":"box","slot":"body","size":[1,1]}]})",
                     "primitives[0].size", "array of 3 numbers"},
        BadModelCase{"{" SLOT R"(,"primitives":[{"type":"box","slot":"body"}]})", "primitives[0].size",
                     "missing"},
        BadModelCase{"{" SLOT
                     R"(,"primitives":[{"type":"cone","slot":"body","radius":1,"height":1,"segments":2}]})",
                     "primitives[0].segments", "3 to 64"},
        BadModelCase{"{" SLOT R"(,"primitives":[{"type":"cylinder","slot":"body","radius":-1,"height":1}]})",
                     "primitives[0].radius", "-1"},
        BadModelCase{"{" SLOT
                     R"(,"primitives":[{"type":"box","slot":"body","size":[1,1,1],"colour":"#fff"}]})",
                     "primitives[0].colour", "unknown key"},
        BadModelCase{"{" SLOT R"(,"primitives":[{"type":"box","slot":"body","size":[1,1,1],"tint":"red"}]})",
                     "primitives[0].tint", "\"red\""},
        BadModelCase{
            R"({"slots":[{"name":"a","color":"#000000"},{"name":"a","color":"#000000"}],"primitives":[{"type":"box","slot":"a","size":[1,1,1]}]})",
            "slots[1].name", "used twice"},
        BadModelCase{R"({"name":"other",)" SLOT
                     R"(,"primitives":[{"type":"box","slot":"body","size":[1,1,1]}]})",
                     "name", "must equal the file name"}));
#undef SLOT

TEST(ModelLibrary, FileErrorsNameTheFileAndKeepEarlierModels) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("models_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it. The name prefixes matter too: the good file has to be loaded
    // before the bad one for the check after the catch to hold.
    std::ofstream(dir / "a_good.json")
        << R"({"slots":[{"name":"s","color":"#FFFFFF"}],"primitives":[{"type":"quad","slot":"s","size":[1,1]}]})";
    // A quad takes two numbers for its size; the third one is the fault.
    std::ofstream(dir / "b_bad.json")
        << R"({"slots":[{"name":"s","color":"#FFFFFF"}],"primitives":[{"type":"quad","slot":"s","size":[1,1,1]}]})";
    ModelLibrary lib;
    try {
        lib.LoadDirectory(dir);
        FAIL();
    } catch (const ModelError& e) {
        EXPECT_EQ(e.File(), (dir / "b_bad.json").string());
        EXPECT_EQ(e.KeyPath(), "primitives[0].size");
    }
    // The failure leaves the library usable: what was loaded before the bad file is still there.
    EXPECT_NE(lib.Find("a_good"), nullptr);
    EXPECT_THROW(lib.LoadFile(dir / "a_good.json"), ModelError); // loaded twice
    EXPECT_THROW(lib.LoadFile(dir / "missing.json"), ModelError);
    // Asking for an unknown name is a lookup error, not a ModelError, which is kept for trouble
    // with files and their content.
    EXPECT_THROW(lib.Get("missing"), std::out_of_range);
    std::filesystem::remove_all(dir);
}
