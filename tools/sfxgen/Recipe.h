#pragma once
// A clip recipe: the JSON file assets/audio/recipes/<name>.json read into the
// notes the renderer plays. Note patterns of music tracks are expanded here, so
// the renderer only sees timed notes. Every bad value fails with a ContentError
// naming the file, the key path and the value (docs/audio/README.md lists the keys).
#include "Dsp.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Progress {
class ContentNode;
}

namespace SfxGen {

struct FilterSpec {
    FilterType type = FilterType::None;
    double cutoff = 1000.0;  // Hz at the note's start
    double cutoffEnd = -1.0; // Hz at the note's end; < 0: no sweep
    double q = 0.707;        // resonance
};

// How one note sounds. An instrument may stack layers that all play each note.
struct Instrument {
    bool noise = false;
    Wave wave = Wave::Sine;
    NoiseColor color = NoiseColor::White;
    double freq = 440.0;           // Hz when the note gives no pitch (drum hits, sound effects)
    double semitones = 0.0;        // offset from the note's pitch
    double sweep = 0.0;            // pitch change in semitones over sweepTime
    double sweepTime = -1.0;       // seconds; < 0: the whole note including its release
    std::vector<double> harmonics; // additive: amplitude of partial n+1 (sine only)
    double fmRatio = 0.0;          // modulator frequency / carrier frequency; 0: no FM
    double fmIndex = 0.0;          // modulation depth at the start of the note
    double fmIndexEnd = -1.0;      // at its end; < 0: constant
    double vibratoRate = 0.0;      // Hz
    double vibratoCents = 0.0;
    double tremoloRate = 0.0;  // Hz
    double tremoloDepth = 0.0; // 0..1
    int unison = 1;            // detuned copies
    double spreadCents = 0.0;  // detune between the outermost copies
    Adsr env;
    FilterSpec filter;
    double drive = 0.0;
    double gain = 1.0;
    double pan = 0.0; // -1 left .. 1 right (stereo clips)
    std::vector<Instrument> layers;
};

// One note: when it starts, how long the key is held, its pitch (< 0: the
// instrument's own frequency) and loudness.
struct Note {
    std::shared_ptr<const Instrument> instrument;
    double start = 0.0;
    double gate = 0.1;
    double freq = -1.0;
    double velocity = 1.0;
};

struct Recipe {
    std::string name;
    std::string description;
    double length = 1.0; // seconds (the loop length for loops)
    int channels = 1;
    std::uint64_t seed = 1;
    double peakDb = -1.0;
    double quality = 0.4; // Vorbis quality 0..1
    // A loop repeats seamlessly. Notes that start at its beginning and are held past
    // its end (drones) are cross-faded over the first loopCrossfade seconds with
    // their own continuation; everything else is rendered loopTail seconds past the
    // end and that overhang is added onto the start, which is exactly what a repeat
    // hears.
    bool loop = false;
    double loopTail = 0.0;
    double loopCrossfade = 0.0;
    double reverbMix = 0.0;
    double reverbRoom = 0.5;
    double reverbDamp = 0.5;
    double delayTime = 0.0;
    double delayFeedback = 0.3;
    double delayMix = 0.0;
    std::vector<Note> notes;
    // The recipe as parsed JSON: its canonical text is part of the clip's stamp.
    nlohmann::json source;

    // Reads and checks a recipe; the clip's name is the file's stem.
    static Recipe Load(const std::string& file);
    static Recipe FromJson(const nlohmann::json& doc, const std::string& file, const std::string& name);
};

// MIDI-style note number of "C4", "F#3", "Bb5" (A4 = 69); false when the text is no note.
bool ParseNoteName(const std::string& text, int& midi);
double MidiToHz(double midi);

} // namespace SfxGen
