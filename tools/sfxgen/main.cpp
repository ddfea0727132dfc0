// sfxgen: renders the game's sound clips from their recipes.
//
//   sfxgen [--assets DIR] [--check] [--force] [NAME...]
//
// Every assets/audio/recipes/<name>.json becomes assets/audio/clips/<name>.ogg
// (44.1 kHz Ogg Vorbis). A clip whose stamp already matches its recipe is left
// alone unless --force is given. A loop whose end does not meet its start is
// refused. With --check nothing is written: the tool renders every recipe and
// exits 1 when a clip is missing, stale (its stamp differs from the recipe's), does
// not sound like its recipe any more, has no recipe, or when a crop's gather
// sound in assets/plants.json has no recipe.
#include "ClipFile.h"
#include "Recipe.h"
#include "Renderer.h"

#include "progress/ContentError.h"
#include "progress/ContentNode.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using namespace SfxGen;

namespace {

// Looks only at the folder itself, not below it. A folder that does not exist gives an empty list
// instead of an exception, so --check can run before any clip has been made and then reports each
// clip as missing.
std::vector<fs::path> FilesWith(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    // The order in which a directory is iterated is unspecified; sorting keeps the output, and
    // which recipe fails first, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Every "gatherSound" in the plant kinds, with where it was found.
void GatherSounds(const Progress::ContentNode& node,
                  std::vector<std::pair<std::string, std::string>>& found) {
    // The raw JSON tells what kind of value this is, while the walk goes through ContentNode
    // children because they carry the path that ends up in the error message.
    const nlohmann::json& v = node.Value();
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const Progress::ContentNode child = node.Required(it.key().c_str());
            // Only a string is collected. Under the same key, an object or array is searched like
            // any other child, and a number or null ends the recursion without a result.
            if (it.key() == "gatherSound" && it->is_string())
                found.emplace_back(it->get<std::string>(), child.Path());
            else
                GatherSounds(child, found);
        }
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < node.Size(); ++i)
            GatherSounds(node.At(i), found);
    }
}

// Linear amplitude to decibels: 1.0 gives 0 dB, 0.5 about -6.02 dB. The lower bound of 1e-9 makes
// silence -180 dB instead of minus infinity.
double Db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// Problems found in the clip made from one recipe (empty when none).
std::string Verify(const Recipe& recipe, const Clip& rendered, const StoredClip& stored) {
    // The stamp is compared first: once the recipe has changed, a difference in sound is expected,
    // and "stale" is the more useful message.
    if (stored.stamp != StampOf(recipe))
        return "stale: made from another version of its recipe or of the synthesiser (stamp \"" +
               stored.stamp + "\", the recipe gives \"" + StampOf(recipe) + "\")";
    if (std::string why = CompareLoudness(rendered, stored.clip, 3.0); !why.empty())
        return "does not sound like its recipe: " + why;
    if (Peak(stored.clip) >= 1.0) return "clips (peak " + std::to_string(Peak(stored.clip)) + ")";
    // The decoded clip gets a floor of 0.02, ten times the default that the fresh rendering has to
    // meet in main, because lossy coding alters the samples around the seam.
    if (recipe.loop)
        if (std::string why = CheckLoopSeam(stored.clip, 0.02); !why.empty()) return "as decoded, " + why;
    return {};
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the sound clips under assets/audio/clips from their recipes"};
    std::string assets = "assets";
    bool check = false;
    bool force = false;
    std::vector<std::string> only;
    app.add_option("names", only, "clips to make (default: every recipe)");
    app.add_option("--assets", assets, "the assets folder")->check(CLI::ExistingDirectory);
    app.add_flag("--check", check,
                 "write nothing; exit 1 when a committed clip is not what its recipe makes");
    app.add_flag("--force", force, "rewrite clips whose stamp already matches");
    // On --help or a bad argument this macro returns from main with CLI11's own exit code, so
    // nothing below runs.
    CLI11_PARSE(app, argc, argv);

    const fs::path recipes = fs::path(assets) / "audio" / "recipes";
    const fs::path clips = fs::path(assets) / "audio" / "clips";
    // Problems that leave the rest of the run meaningful clear this flag and the loop goes on, so
    // one run reports them all. Exceptions end the run at once.
    bool ok = true;
    try {
        // Holds every recipe, even when only some names were asked for, so that clips and gather
        // sounds are judged against the full set.
        std::set<std::string> names;
        std::vector<fs::path> files = FilesWith(recipes, ".json");
        if (files.empty()) throw std::runtime_error("no recipes under " + recipes.string());
        for (const fs::path& f : files)
            names.insert(f.stem().string());
        // A mistyped name stops the run here, before a clip is removed or written.
        for (const std::string& n : only)
            if (!names.count(n)) throw std::runtime_error("no recipe " + (recipes / (n + ".json")).string());

        const fs::path plants = fs::path(assets) / "plants.json";
        if (fs::exists(plants)) {
            const nlohmann::json doc = Progress::ContentNode::ParseFile(plants.string());
            std::vector<std::pair<std::string, std::string>> sounds;
            GatherSounds(Progress::ContentNode(doc, plants.string()), sounds);
            for (const auto& [sound, path] : sounds)
                if (!names.count(sound)) {
                    std::cerr << "sfxgen: " << plants.string() << ": " << path
                              << ": no recipe for gather sound \"" << sound << "\" (add "
                              << (recipes / (sound + ".json")).string() << ")\n";
                    ok = false;
                }
        }

        if (!check) fs::create_directories(clips);
        // The list is complete before the loop starts, so removing files does not disturb the
        // iteration.
        for (const fs::path& clipFile : FilesWith(clips, ".ogg")) {
            if (names.count(clipFile.stem().string())) continue;
            if (check) {
                std::cerr << "sfxgen: " << clipFile.string() << " has no recipe; run sfxgen to remove it\n";
                ok = false;
            } else if (only.empty()) {
                // Reached only in a run over all recipes; with names given, clips lacking a recipe
                // are left alone.
                fs::remove(clipFile);
                std::cout << "sfxgen: removed " << clipFile.string() << " (no recipe)\n";
            }
        }

        for (const fs::path& file : files) {
            const std::string name = file.stem().string();
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            const Recipe recipe = Recipe::Load(file.string());
            const Clip clip = Render(recipe);
            if (recipe.loop)
                if (std::string why = CheckLoopSeam(clip); !why.empty())
                    throw Progress::ContentError(file.string(), "loop", why + "; the loop is refused");
            // A refused loop never gets this far, so its earlier clip stays on disk as it was.
            const fs::path out = clips / (name + ".ogg");
            const bool exists = fs::exists(out);
            if (check) {
                const std::string why = exists ? Verify(recipe, clip, ReadClip(out.string())) : "is missing";
                if (!why.empty()) {
                    std::cerr << "sfxgen: " << out.string() << " " << why << "; run sfxgen\n";
                    ok = false;
                }
                continue;
            }
            // The skip comes after loading and rendering, so a broken recipe or a refused loop is
            // reported even when the stamp matches.
            if (exists && !force && ReadClip(out.string()).stamp == StampOf(recipe)) continue;
            WriteClip(out.string(), clip, recipe.quality, name, StampOf(recipe));
            StoredClip back = ReadClip(out.string());
            // Lossy coding moves the peak by up to a dB or so; one more pass puts the
            // decoded peak where the recipe asks.
            if (const double off = Db(Peak(back.clip)) - recipe.peakDb; std::abs(off) > 0.2) {
                // Scales the original rendering, not the decoded one, so the samples go through
                // the lossy coder only once. For a decoded peak of -1 dB and a recipe asking for
                // -3 dB, off is 2 and scale is 10^(-0.1), about 0.794.
                Clip adjusted = clip;
                const double scale = std::pow(10.0, -off / 20.0);
                for (float& v : adjusted.samples)
                    v = static_cast<float>(v * scale);
                WriteClip(out.string(), adjusted, recipe.quality, name, StampOf(recipe));
                back = ReadClip(out.string());
            }
            // Compares with the unscaled rendering, so the peak correction counts towards the 3 dB
            // tolerance. A clip that fails stays on disk, but the run ends with 1.
            const std::string why = Verify(recipe, clip, back);
            std::cout << "sfxgen: wrote " << out.string() << std::fixed << std::setprecision(2) << " ("
                      << static_cast<double>(clip.Frames()) / kSampleRate << " s, " << clip.channels
                      << " ch, peak " << Db(Peak(back.clip)) << " dBFS, " << fs::file_size(out) / 1024
                      << " KiB)\n";
            if (!why.empty()) {
                std::cerr << "sfxgen: " << out.string() << " " << why << "\n";
                ok = false;
            }
        }
    } catch (const std::exception& e) {
        // Exit code 2 means the run broke off, for instance on an unknown name or a refused loop,
        // also under --check; 1 means it finished and found problems.
        std::cerr << "sfxgen: " << e.what() << "\n";
        return 2;
    }
    return ok ? 0 : 1;
}
