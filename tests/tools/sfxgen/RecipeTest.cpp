// Reading recipes: note patterns become timed notes, and every bad value is
// reported with its file, key path and value.
#include "Recipe.h"

#include "progress/ContentError.h"

#include <gtest/gtest.h>

using namespace SfxGen;

namespace {

// The text goes through the JSON parser first, so malformed JSON throws that library's own
// exception rather than a ContentError. "r.json" is the file name the expected messages below
// begin with.
Recipe ParseRecipe(const std::string& text) {
    return Recipe::FromJson(nlohmann::json::parse(text), "r.json", "r");
}

} // namespace

// Parses two recipes and compares every note they yield. The first covers timing, holds, chords,
// accents and transposing; the second covers scale degrees.
TEST(SfxRecipe, PatternStepsBecomeTimedNotes) {
    // 120 bpm, 4 steps a beat: 0.125 s a step.
    const Recipe r = ParseRecipe(R"({ "description": "d", "tempo": 120, "tracks": [
        { "instrument": { "freq": 100 }, "legato": 1.0, "transpose": 12,
          "pattern": [ "C4 - . E4+G4!", "x X | . ." ] } ] })");
    struct Want {
        double start, gate, freq, velocity;
    };
    // "-" holds C4 for a second step, giving a gate of 0.25, and "." is silent. E4+G4! is one step
    // with two notes at 0.375, both accented to 1.0. Transposing by 12 moves C4 from 60 to 72. "x"
    // and "X" carry no pitch, shown as -1, and differ in velocity. "|" takes no time, so the
    // second string starts at step 4 and the whole makes eight steps.
    const Want want[] = {
        {0.0, 0.25, MidiToHz(72), 0.8}, {0.375, 0.125, MidiToHz(76), 1.0}, {0.375, 0.125, MidiToHz(79), 1.0},
        {0.5, 0.125, -1.0, 0.75},       {0.625, 0.125, -1.0, 1.0},
    };
    // The loop indexes want by the number of parsed notes, so a differing count has to stop the
    // test here.
    ASSERT_EQ(r.notes.size(), std::size(want));
    for (std::size_t i = 0; i < r.notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(r.notes[i].start, want[i].start) << i;
        EXPECT_DOUBLE_EQ(r.notes[i].gate, want[i].gate) << i;
        EXPECT_NEAR(r.notes[i].freq, want[i].freq, 1e-9) << i;
        EXPECT_DOUBLE_EQ(r.notes[i].velocity, want[i].velocity) << i;
    }
    EXPECT_DOUBLE_EQ(r.length, 1.0); // eight steps

    // Scale degrees: "1" the root, "8" an octave up, "'" and "," shift octaves.
    const Recipe degrees = ParseRecipe(R"({ "description": "d", "tempo": 120, "tracks": [
        { "instrument": {}, "scale": "A3 minor", "pattern": "1 3 5' 8+3, 2" } ] })");
    std::vector<double> freqs;
    for (const Note& n : degrees.notes)
        freqs.push_back(n.freq);
    // A3 is 57 and the minor third above it 60. The fifth is 64, raised by "'" to 76; 8 is 69, and
    // "3," drops 60 to 48. The chord 8+3, adds its notes in written order.
    const std::vector<double> wantFreqs = {MidiToHz(57), MidiToHz(60), MidiToHz(76),
                                           MidiToHz(69), MidiToHz(48), MidiToHz(59)};
    // This compares the doubles exactly, so the parser must reach the same values as MidiToHz, not
    // just close ones.
    EXPECT_EQ(freqs, wantFreqs);
    int midi = 0;
    ASSERT_TRUE(ParseNoteName("A4", midi));
    EXPECT_EQ(midi, 69);
    // The wanted pitches above come from MidiToHz itself, so a wrong tuning would go unnoticed
    // without this fixed reference.
    EXPECT_NEAR(MidiToHz(69), 440.0, 1e-9);
}

TEST(SfxRecipe, BadValuesNameFileKeyPathAndValue) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is matched as a part of the error text, so it may stop before the end. Steps
    // count from 0: in "C4 . C9" the bad note is step 2. In the loop case four steps of 0.125 s
    // make 0.5 s, while the second track's two make 0.25 s.
    const Case cases[] = {
        {R"({ "length": 1, "voices": [ {} ] })", "r.json: description: missing"},
        {R"({ "description": "d", "length": 1, "voices": [ { "wav": "saw" } ] })",
         "r.json: voices[0].wav: unknown key"},
        {R"({ "description": "d", "length": 1, "voices": [ { "wave": "saww" } ] })",
         "r.json: voices[0].wave: expected one of sine, square, saw, triangle, found \"saww\""},
        {R"({ "description": "d", "length": 1, "voices": [ { "filter": { "cutoff": 90000 } } ] })",
         "r.json: voices[0].filter.cutoff: must be between 10 and 20000, found 90000"},
        {R"({ "description": "d", "length": 1, "voices": [ { "note": "H4" } ] })",
         "r.json: voices[0].note: expected a note name"},
        {R"({ "description": "d", "length": 1, "voices": [ { "wave": "saw", "fm": { "ratio": 2 } } ] })",
         "r.json: voices[0]: harmonics and fm need a sine"},
        {R"({ "description": "d", "tracks": [ { "instrument": {}, "pattern": "C4" } ] })",
         "r.json: tempo: missing"},
        {R"({ "description": "d", "tempo": 120, "tracks": [ { "instrument": {}, "pattern": "C4 . C9" } ] })",
         "r.json: tracks[0].pattern: step 2: expected a note"},
        {R"({ "description": "d", "tempo": 120, "tracks": [ { "instrument": {}, "pattern": "C4 5" } ] })",
         "r.json: tracks[0].pattern: step 1: the scale degree \"5\" needs the track's \"scale\""},
        {R"({ "description": "d", "tempo": 120, "tracks": [ { "instrument": {}, "scale": "C4 lydian", "pattern": "1" } ] })",
         "r.json: tracks[0].scale: expected a root note and a mode"},
        {R"({ "description": "d", "tempo": 120, "tracks": [ { "instrument": "lead", "pattern": "C4" } ] })",
         "r.json: tracks[0].instrument: unknown instrument \"lead\""},
        {R"({ "description": "d", "tempo": 120, "loop": true, "tracks": [
              { "instrument": {}, "pattern": "C4 . . ." }, { "instrument": {}, "pattern": "C4 ." } ] })",
         "r.json: tracks[1]: spans 0.250000 s but the loop is 0.500000 s"},
        {R"({ "description": "d", "length": 1, "loopTail": 0.5, "voices": [ {} ] })",
         "r.json: loopTail: only loops"},
        {R"({ "description": "d", "length": 1 })", "r.json: voices: missing"},
        {R"({ "description": "d", "length": 1, "voices": [] })", "r.json: voices: the recipe plays nothing"},
        {R"({ "description": "d", "length": 1, "channels": 3, "voices": [ {} ] })",
         "r.json: channels: expected 1 (mono) or 2 (stereo), found 3"},
    };
    for (const Case& c : cases) {
        // Only a ContentError counts as a report. Any other exception leaves the loop and fails
        // the test without trying the remaining cases.
        try {
            ParseRecipe(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Progress::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
