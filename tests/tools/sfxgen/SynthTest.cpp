// The synthesiser's parts that decide whether a clip sounds right: envelope
// shape, filter response, loop seams, determinism and the staleness stamp.
#include "ClipFile.h"
#include "Dsp.h"
#include "Recipe.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace SfxGen;

namespace {

Recipe ParseSynthRecipe(const std::string& text) {
    return Recipe::FromJson(nlohmann::json::parse(text), "test.json", "test");
}

// Level of a sine at hz after the filter has settled, relative to the input, in dB.
double FilterGainDb(FilterType type, double cutoff, double hz) {
    Svf filter(type);
    Oscillator osc(Wave::Sine);
    double peak = 0.0;
    const int n = static_cast<int>(kSampleRate); // one second; measure the second half
    for (int i = 0; i < n; ++i) {
        const double y = filter.Next(osc.Next(hz), cutoff, 0.707);
        if (i > n / 2) peak = std::max(peak, std::abs(y));
    }
    return 20.0 * std::log10(peak);
}

Clip Tone(double hz, double seconds) {
    Clip c;
    Oscillator osc(Wave::Sine);
    for (int i = 0; i < static_cast<int>(seconds * kSampleRate); ++i)
        c.samples.push_back(0.8f * osc.Next(hz));
    return c;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(SfxEnvelope, FollowsAttackDecaySustainReleaseWithoutJumps) {
    const Adsr env{0.1, 0.2, 0.5, 0.4};
    struct Case {
        double t, gate, level;
    };
    const Case cases[] = {
        {-0.01, 1.0, 0.0},
        {0.05, 1.0, 0.5},
        {0.1, 1.0, 1.0},
        {0.3, 1.0, 0.5},
        {0.9, 1.0, 0.5},
        {1.4, 1.0, 0.0},
        {2.0, 1.0, 0.0},
        // Released mid-attack: the release starts from the level reached there.
        {0.05, 0.05, 0.5},
        // A zero-length hit still plays its attack to the top.
        {0.1, 0.0, 1.0},
        {0.5, 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(env.Level(c.t, c.gate), c.level, 1e-9) << "t " << c.t << " gate " << c.gate;
    EXPECT_DOUBLE_EQ(env.End(1.0), 1.4);
    // Decay and release fall steadily, never by more than a small step per sample.
    double previous = env.Level(0.1, 1.0);
    for (double t = 0.1; t < 1.4; t += 1.0 / kSampleRate) {
        const double level = env.Level(t, 1.0);
        EXPECT_LE(level, previous + 1e-12) << t;
        EXPECT_LT(previous - level, 0.001) << t;
        previous = level;
    }
}

TEST(SfxFilter, PassesItsBandAndAttenuatesTheRest) {
    struct Case {
        FilterType type;
        double hz;
        double minDb, maxDb;
    };
    const Case cases[] = {
        {FilterType::Lowpass, 125, -1.0, 0.5},   {FilterType::Lowpass, 8000, -100, -30},
        {FilterType::Highpass, 8000, -1.0, 0.5}, {FilterType::Highpass, 125, -100, -30},
        {FilterType::Bandpass, 1000, -1.0, 0.5}, {FilterType::Bandpass, 125, -100, -15},
        {FilterType::Bandpass, 8000, -100, -15},
    };
    for (const Case& c : cases) {
        const double db = FilterGainDb(c.type, 1000.0, c.hz);
        EXPECT_GE(db, c.minDb) << static_cast<int>(c.type) << " at " << c.hz << " Hz";
        EXPECT_LE(db, c.maxDb) << static_cast<int>(c.type) << " at " << c.hz << " Hz";
    }
}

TEST(SfxLoopSeam, RejectsALoopThatJumpsAndAcceptsOneThatCloses) {
    EXPECT_EQ(CheckLoopSeam(Tone(441.0, 1.0)), ""); // whole cycles
    EXPECT_NE(CheckLoopSeam(Tone(441.3, 1.0)), ""); // cut mid-cycle
    Clip stereo;
    stereo.channels = 2;
    const Clip bad = Tone(441.3, 1.0);
    for (float v : Tone(441.0, 1.0).samples)
        stereo.samples.insert(stereo.samples.end(), {v, 0.0f});
    for (std::size_t i = 0; i < bad.samples.size(); ++i)
        stereo.samples[2 * i + 1] = bad.samples[i];
    EXPECT_NE(CheckLoopSeam(stereo).find("channel 1"), std::string::npos);

    // A loop recipe mixing everything that could break a seam: a drone off whole
    // cycles with unison and FM, a noise bed, notes ringing past the end, reverb.
    const Recipe r = ParseSynthRecipe(R"({
      "description": "d", "loop": true, "tempo": 120, "seed": 5,
      "reverb": { "mix": 0.3 },
      "tracks": [ { "instrument": { "wave": "saw", "env": { "release": 0.4 } }, "pattern": "C4 . E4 . G4 . C5 -" } ],
      "voices": [
        { "wave": "sine", "freq": 333.3, "unison": 3, "spread": 20, "fm": { "ratio": 1.7, "index": 2 },
          "tremolo": { "rate": 3.3, "depth": 0.5 }, "length": 5, "env": { "attack": 0 } },
        { "source": "noise", "color": "brown", "length": 5, "env": { "attack": 0 } } ] })");
    EXPECT_EQ(CheckLoopSeam(Render(r)), "");
}

TEST(SfxRender, SameRecipeSameSamplesAndBytes) {
    const std::string text = R"({
      "description": "d", "length": 0.3, "seed": 9,
      "voices": [ { "source": "noise", "color": "pink", "length": 0.1 },
                  { "wave": "square", "note": "A4", "unison": 2, "spread": 10, "length": 0.1 } ] })";
    const Recipe r = ParseSynthRecipe(text);
    const Clip a = Render(r);
    EXPECT_EQ(a.samples, Render(ParseSynthRecipe(text)).samples);
    EXPECT_NEAR(20.0 * std::log10(Peak(a)), -1.0, 1e-4);
    nlohmann::json reseeded = nlohmann::json::parse(text);
    reseeded["seed"] = 10;
    EXPECT_NE(a.samples, Render(Recipe::FromJson(reseeded, "test.json", "test")).samples);

    // libsndfile picks a random Ogg serial number; the written file must not.
    const auto dir = std::filesystem::temp_directory_path() / ("sfxgen_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteClip((dir / "a.ogg").string(), a, 0.4, "test", StampOf(r));
    WriteClip((dir / "b.ogg").string(), a, 0.4, "test", StampOf(r));
    EXPECT_EQ(ReadAll(dir / "a.ogg"), ReadAll(dir / "b.ogg"));
    const StoredClip back = ReadClip((dir / "a.ogg").string());
    EXPECT_EQ(back.stamp, StampOf(r));
    EXPECT_EQ(CompareLoudness(a, back.clip, 3.0), "");
    std::filesystem::remove_all(dir);
}

TEST(SfxStaleness, StampFollowsTheRecipeAndLoudnessCatchesAChangedSound) {
    const std::string text =
        R"({ "description": "d", "length": 0.5, "voices": [ { "freq": 300, "length": 0.2 } ] })";
    const std::string spaced =
        R"({ "voices": [ { "length": 0.2,   "freq": 300 } ], "length": 0.5, "description": "d" })";
    const std::string changed =
        R"({ "description": "d", "length": 0.5, "voices": [ { "freq": 300, "length": 0.3 } ] })";
    EXPECT_EQ(StampOf(ParseSynthRecipe(text)), StampOf(ParseSynthRecipe(spaced)));
    EXPECT_NE(StampOf(ParseSynthRecipe(text)), StampOf(ParseSynthRecipe(changed)));

    const Clip a = Render(ParseSynthRecipe(text));
    const Clip b = Render(ParseSynthRecipe(changed));
    EXPECT_EQ(CompareLoudness(a, a, 3.0), "");
    EXPECT_NE(CompareLoudness(a, b, 3.0), "");
    Clip shorter = a;
    shorter.samples.pop_back();
    EXPECT_NE(CompareLoudness(a, shorter, 3.0).find("samples long"), std::string::npos);
}
