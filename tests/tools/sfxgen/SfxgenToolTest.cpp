// The generator as the up-to-date check runs it, on a tiny assets folder: it
// writes a clip, leaves it alone when nothing changed, and --check fails on each
// kind of stale or missing content while naming the file.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>

// POSIX leaves this declaration to the program; the child is given the same environment as the
// test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct SfxgenRun {
    // Stays -1 when the tool could not be started, which none of the expected exit codes equals.
    int code = -1;
    std::string out, err;
};

class SfxgenToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Assets() / "audio" / "recipes");
        WriteRecipe(
            "tick",
            R"({ "description": "d", "length": 0.2, "voices": [ { "freq": 500, "length": 0.05 } ] })");
        // At 110.3 Hz the 0.5 s loop holds 55.15 cycles, so the wave does not close on itself at
        // the seam.
        WriteRecipe("hum", R"({ "description": "d", "length": 0.5, "loop": true,
                                "voices": [ { "wave": "saw", "freq": 110.3, "length": 1, "env": { "attack": 0 } } ] })");
        dir.Write("assets/plants.json", R"({ "plants": [ { "id": "wheat", "gatherSound": "tick" } ] })");
    }
    fs::path Assets() const { return dir.Path() / "assets"; }
    void WriteRecipe(const std::string& name, const std::string& text) {
        dir.Write("assets/audio/recipes/" + name + ".json", text);
    }
    // Runs the tool to its end and returns its exit code and output. The arguments are taken by
    // value because argv points into these strings, which must stay alive and unmoved until the
    // spawn.
    SfxgenRun Sfxgen(std::vector<std::string> args) {
        args.insert(args.begin(), {CROPCHAIN_SFXGEN, "--assets", Assets().string()});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Output goes to files rather than pipes, so waiting for the child cannot block on a full
        // pipe. Truncating them on each run keeps an earlier run's text out of the result.
        const fs::path out = dir.Path() / "stdout", err = dir.Path() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        SfxgenRun run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A signal is reported as 128 plus its number, so signal 11 gives 139 and cannot pass
            // for the 0, 1 or 2 the tests expect.
            run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = dir.Read("stdout");
        run.err = dir.Read("stderr");
        return run;
    }
    TestSupport::TempDir dir;
};

} // namespace

TEST_F(SfxgenToolTest, WritesOnceThenCheckFailsOnEachKindOfStaleContent) {
    const SfxgenRun first = Sfxgen({});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("wrote"), std::string::npos);
    // Kept to compare with the clip after all the rewrites below.
    const std::string tick = dir.Read("assets/audio/clips/tick.ogg");
    ASSERT_FALSE(tick.empty());
    const SfxgenRun again = Sfxgen({});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "") << "an unchanged recipe is not rewritten";
    EXPECT_EQ(Sfxgen({"--check"}).code, 0);

    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* says;
    };
    const std::string clips = (Assets() / "audio" / "clips").string();
    // Each spoil changes one thing in a folder that has just passed the check, and says is the
    // part of stderr that must name it.
    const Case cases[] = {
        {"recipe changed",
         [&] {
             WriteRecipe("tick", R"({ "description": "d", "length": 0.2, "voices": [ { "freq": 600 } ] })");
         },
         "tick.ogg stale"},
        {"clip missing", [&] { fs::remove(clips + "/hum.ogg"); }, "hum.ogg is missing"},
        {"clip without recipe", [&] { fs::copy_file(clips + "/tick.ogg", clips + "/old.ogg"); },
         "old.ogg has no recipe"},
        {"clips swapped",
         [&] {
             fs::copy_file(clips + "/hum.ogg", clips + "/tick.ogg", fs::copy_options::overwrite_existing);
         },
         "tick.ogg stale"},
        {"gather sound without recipe",
         [&] {
             dir.Write("assets/plants.json", R"({ "plants": [ { "id": "corn", "gatherSound": "snap" } ] })");
         },
         "plants.json: plants[0].gatherSound: no recipe for gather sound \"snap\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding with --force brings back clips that the previous case removed or overwrote,
        // since the end of the loop restores only the recipe and plants.json. The clean check
        // after it shows that a later failure comes from this case's spoil alone, and that the
        // extra old.ogg is gone again.
        ASSERT_EQ(Sfxgen({"--force"}).code, 0);
        ASSERT_EQ(Sfxgen({"--check"}).code, 0);
        c.spoil();
        const SfxgenRun check = Sfxgen({"--check"});
        // Stale content exits with 1, while a recipe that cannot be read exits with 2 in the test
        // below.
        EXPECT_EQ(check.code, 1) << check.err;
        EXPECT_NE(check.err.find(c.says), std::string::npos) << check.err;
        // Put the folder back for the next case.
        WriteRecipe(
            "tick",
            R"({ "description": "d", "length": 0.2, "voices": [ { "freq": 500, "length": 0.05 } ] })");
        dir.Write("assets/plants.json", R"({ "plants": [ { "id": "wheat", "gatherSound": "tick" } ] })");
    }
    EXPECT_EQ(Sfxgen({}).code, 0);
    EXPECT_FALSE(fs::exists(clips + "/old.ogg")) << "a clip without a recipe is removed";
    // The --force runs have rewritten this clip several times, once from a different recipe, so
    // equal bytes show that the output depends on neither time nor earlier content.
    EXPECT_EQ(dir.Read("assets/audio/clips/tick.ogg"), tick) << "the same recipe gives the same bytes";
}

// Even --check has to read the recipes, so a bad value ends it with 2 before staleness matters.
// The message is searched for as a part of stderr, which allows a folder in front of tick.json.
TEST_F(SfxgenToolTest, ABadRecipeStopsTheToolNamingFileKeyAndValue) {
    WriteRecipe("tick", R"({ "description": "d", "length": 0.2, "voices": [ { "wave": "sawtooth" } ] })");
    const SfxgenRun run = Sfxgen({"--check"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(
        run.err.find(
            "tick.json: voices[0].wave: expected one of sine, square, saw, triangle, found \"sawtooth\""),
        std::string::npos)
        << run.err;
}
