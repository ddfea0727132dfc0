// fieldgen: writes the generated field content under assets/.
//
//   fieldgen tiles  [--assets DIR] [--check]   tile templates (assets/tiles/*.json)
//   fieldgen fields [--assets DIR] [--check]   field layouts with an "authoring" block (assets/fields/*.json)
//   fieldgen all    [--assets DIR] [--check]   both
//
// A tile template keeps its authoring fields (seed, sizes, plant counts, jitter,
// plant kind); the tool seeds the shared generator with the tile's seed, lays
// the plants out as PlantsTile::GenerateTile does and writes the spawn data and
// total cost back into the same file. A generated field layout is rebuilt from
// its "authoring" recipe. With --check nothing is written: the tool lists every
// file whose committed content differs from what it would write and exits 1.
#include "CompactJson.h"
#include "FieldRecipe.h"

#include "engine/app/Random.h"
#include "field/PlantsTile.h"
#include "progress/ContentError.h"
#include "progress/ContentNode.h"
#include "progress/GameContent.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes (or, checking, compares) one generated file; false when a check found a difference.
bool Emit(const fs::path& file, const std::string& text, bool check) {
    if (ReadText(file) == text) return true;
    if (check) {
        std::cerr << "fieldgen: " << file.string() << " is not what the generator writes; run fieldgen\n";
        return false;
    }
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, file);
    std::cout << "fieldgen: wrote " << file.string() << "\n";
    return true;
}

bool GenerateTiles(const fs::path& assets, const Progress::GameContent& content, bool check) {
    const auto plants = [&](const std::string& id) { return content.FindPlant(id); };
    bool ok = true;
    for (const fs::path& file : JsonFiles(assets / "tiles")) {
        Field::PlantsTile tile = Field::PlantsTile::ReadAuthoring(
            Progress::ContentNode::ParseFile(file.string()), file.string(), plants);
        if (tile.Name != file.stem().string())
            throw Progress::ContentError(file.string(), "name",
                                         "must equal the file name \"" + file.stem().string() + "\"");
        Engine::Random::InitState(tile._seed);
        tile.GenerateTile();
        ok = Emit(file, FieldGen::WriteCompactJson(tile.ToJson()), check) && ok;
    }
    return ok;
}

bool GenerateFields(const fs::path& assets, bool check) {
    bool ok = true;
    for (const fs::path& file : JsonFiles(assets / "fields")) {
        const nlohmann::json doc = Progress::ContentNode::ParseFile(file.string());
        if (!doc.is_object() || !doc.contains("authoring")) continue; // made by hand
        const Field::FieldLayout layout =
            FieldGen::ExpandFieldRecipe(file.stem().string(), doc["authoring"], file.string());
        ok = Emit(file, FieldGen::WriteCompactJson(layout.ToJson()), check) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Generates tile templates and field layouts under assets/"};
    std::string what = "all";
    std::string assets = "assets";
    bool check = false;
    app.add_option("what", what, "tiles, fields or all")->check(CLI::IsMember({"tiles", "fields", "all"}));
    app.add_option("--assets", assets, "the assets folder")->check(CLI::ExistingDirectory);
    app.add_flag("--check", check,
                 "write nothing; exit 1 when a committed file differs from the generator's output");
    CLI11_PARSE(app, argc, argv);

    try {
        bool ok = true;
        if (what == "tiles" || what == "all") {
            const auto content = Progress::GameContent::Load(assets);
            ok = GenerateTiles(assets, *content, check) && ok;
        }
        if (what == "fields" || what == "all") ok = GenerateFields(assets, check) && ok;
        return ok ? 0 : 1;
    } catch (const Progress::ContentError& e) {
        std::cerr << "fieldgen: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "fieldgen: " << e.what() << "\n";
        return 2;
    }
}
