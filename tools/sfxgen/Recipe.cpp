/*
 * Turns the JSON of a clip recipe into a flat list of timed notes plus the settings for the whole
 * clip, refusing unknown keys and out-of-range values on the way. Shared instruments are read into
 * a table first; voices and tracks then look names up there and append to one note list. The clip
 * length is settled after the tracks, because it can default to the longest of them, and the loop
 * checks come last because they compare against that length. The readers rely on Fail not
 * returning: nothing after a failed check handles the bad value.
 */
#include "Recipe.h"

#include "progress/ContentNode.h"

#include <cmath>
#include <sstream>

namespace SfxGen {

using Progress::ContentNode;

namespace {

// The bounds are inclusive and apply only to a value that is present. The fallback is returned
// unchecked, and callers use that: sweepTime falls back to -1.0, outside its own range, so "not
// given" stays distinct from anything a recipe can write.
double Number(const ContentNode& node, const char* key, double fallback, double lo, double hi) {
    if (!node.Has(key)) return fallback;
    const ContentNode value = node.Required(key);
    const double v = value.Float();
    if (v < lo || v > hi) {
        std::ostringstream range;
        range << "must be between " << lo << " and " << hi << ", found " << value.Shown();
        value.Fail(range.str());
    }
    return v;
}

// The match is exact and case-sensitive. Names are collected while searching, so by the time the
// loop runs out the error text holds the full list. Enum can also be bool, as for "source".
template <typename Enum>
Enum Choice(const ContentNode& node, const char* key, Enum fallback,
            std::initializer_list<std::pair<const char*, Enum>> choices) {
    if (!node.Has(key)) return fallback;
    const ContentNode value = node.Required(key);
    const std::string text = value.String();
    std::string names;
    for (const auto& [name, e] : choices) {
        if (text == name) return e;
        names += names.empty() ? name : std::string(", ") + name;
    }
    value.Fail("expected one of " + names + ", found " + value.Shown());
}

// Pitch from either key, never both. As in Number, the fallback is not range-checked, so a caller
// can pass -1.0 to mean "no pitch of its own".
double NoteOrFreq(const ContentNode& node, double fallback) {
    if (node.Has("note") && node.Has("freq"))
        node.Required("freq").Fail("give either note or freq, not both");
    if (node.Has("note")) {
        const ContentNode n = node.Required("note");
        int midi = 0;
        if (!ParseNoteName(n.String(), midi))
            n.Fail("expected a note name like \"A4\" or \"F#3\", found " + n.Shown());
        return MidiToHz(midi);
    }
    return Number(node, "freq", fallback, 10.0, 20000.0);
}

// Checked in two places: by OnlyKeys for table instruments, tracks' own instruments and layers,
// and by the key loop for inline voices in FromJson. A key newly read in ReadInstrumentKeys has to
// be added here too, or recipes that use it are rejected.
const std::initializer_list<const char*> kInstrumentKeys = {
    "source",    "wave",      "color", "freq",    "note",    "semitones", "sweep",
    "sweepTime", "harmonics", "fm",    "vibrato", "tremolo", "unison",    "spread",
    "env",       "filter",    "drive", "gain",    "pan",     "layers"};

// Declared ahead because layers make the two readers call each other.
Instrument ReadInstrument(const ContentNode& node, bool allowExtraKeys);

// An effect object that is absent leaves the struct's "off" values; one that is present switches
// the effect on, with the fallbacks here filling the gaps. Without "vibrato" the depth stays 0
// cents, while an empty "vibrato" object gives 10 cents at 5 Hz.
void ReadInstrumentKeys(const ContentNode& node, Instrument& in) {
    in.noise = Choice(node, "source", false, {{"osc", false}, {"noise", true}});
    in.wave = Choice(
        node, "wave", Wave::Sine,
        {{"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle}});
    in.color =
        Choice(node, "color", NoiseColor::White,
               {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
    in.freq = NoteOrFreq(node, 440.0);
    in.semitones = Number(node, "semitones", 0.0, -48.0, 48.0);
    in.sweep = Number(node, "sweep", 0.0, -72.0, 72.0);
    // Negative means not given; the renderer then stretches the sweep over the whole note.
    in.sweepTime = Number(node, "sweepTime", -1.0, 0.001, 60.0);
    if (node.Has("harmonics")) {
        const ContentNode h = node.Required("harmonics");
        h.ExpectArray();
        // Entry 0 is the fundamental. Only the number of partials is limited; the amplitudes
        // themselves have no range check.
        if (h.Size() == 0 || h.Size() > 32) h.Fail("expected 1 to 32 partial amplitudes, found " + h.Shown());
        for (std::size_t i = 0; i < h.Size(); ++i)
            in.harmonics.push_back(h.At(i).Float());
    }
    if (node.Has("fm")) {
        const ContentNode fm = node.Required("fm");
        fm.OnlyKeys({"ratio", "index", "indexEnd"});
        // The lower bound keeps the ratio above zero whenever "fm" is given. Both the sine check
        // below and the renderer take fmRatio > 0 as the sign that FM is on.
        in.fmRatio = Number(fm, "ratio", 1.0, 0.01, 32.0);
        in.fmIndex = Number(fm, "index", 1.0, 0.0, 50.0);
        in.fmIndexEnd = Number(fm, "indexEnd", -1.0, 0.0, 50.0);
    }
    if (node.Has("vibrato")) {
        const ContentNode v = node.Required("vibrato");
        v.OnlyKeys({"rate", "cents"});
        in.vibratoRate = Number(v, "rate", 5.0, 0.0, 40.0);
        in.vibratoCents = Number(v, "cents", 10.0, 0.0, 1200.0);
    }
    if (node.Has("tremolo")) {
        const ContentNode t = node.Required("tremolo");
        t.OnlyKeys({"rate", "depth"});
        in.tremoloRate = Number(t, "rate", 4.0, 0.0, 200.0);
        in.tremoloDepth = Number(t, "depth", 0.5, 0.0, 1.0);
    }
    // Read as a double and truncated, so 2.9 gives 2 copies. The minimum of 1 matters: the
    // renderer divides by the square root of this number.
    in.unison = static_cast<int>(Number(node, "unison", 1, 1, 8));
    in.spreadCents = Number(node, "spread", 0.0, 0.0, 100.0);
    if (node.Has("env")) {
        const ContentNode e = node.Required("env");
        e.OnlyKeys({"attack", "decay", "sustain", "release"});
        // The fallbacks are the envelope's own defaults, so a recipe can change one time and keep
        // the rest.
        in.env.attack = Number(e, "attack", in.env.attack, 0.0, 30.0);
        in.env.decay = Number(e, "decay", in.env.decay, 0.0, 30.0);
        in.env.sustain = Number(e, "sustain", in.env.sustain, 0.0, 1.0);
        in.env.release = Number(e, "release", in.env.release, 0.001, 30.0);
    }
    if (node.Has("filter")) {
        const ContentNode f = node.Required("filter");
        f.OnlyKeys({"type", "cutoff", "cutoffEnd", "q"});
        // A filter object without a type is a low pass. FilterType::None cannot be written in a
        // recipe; it results only from leaving "filter" out.
        in.filter.type = Choice(f, "type", FilterType::Lowpass,
                                {{"lowpass", FilterType::Lowpass},
                                 {"highpass", FilterType::Highpass},
                                 {"bandpass", FilterType::Bandpass}});
        in.filter.cutoff = Number(f, "cutoff", 1000.0, 10.0, 20000.0);
        // The positive lower bounds on both cutoffs matter because the renderer sweeps by a power
        // of cutoffEnd / cutoff.
        in.filter.cutoffEnd = Number(f, "cutoffEnd", -1.0, 10.0, 20000.0);
        in.filter.q = Number(f, "q", 0.707, 0.1, 30.0);
    }
    in.drive = Number(node, "drive", 0.0, 0.0, 50.0);
    in.gain = Number(node, "gain", 1.0, 0.0, 10.0);
    in.pan = Number(node, "pan", 0.0, -1.0, 1.0);
    // Has to run after source, wave, harmonics and fm are all read, since it compares them with
    // each other.
    if ((!in.harmonics.empty() || in.fmRatio > 0.0) && (in.noise || in.wave != Wave::Sine))
        node.Fail("harmonics and fm need a sine oscillator (source \"osc\", wave \"sine\")");
    // A layer takes nothing from the instrument around it. It starts from the struct defaults, so
    // its envelope, gain, filter and own frequency must be given again where they matter.
    if (node.Has("layers")) {
        const ContentNode layers = node.Required("layers");
        layers.ExpectArray();
        for (std::size_t i = 0; i < layers.Size(); ++i)
            in.layers.push_back(ReadInstrument(layers.At(i), false));
    }
}

// Extra keys are allowed only for inline voices, whose timing keys sit in the same object and have
// already been checked by the caller.
Instrument ReadInstrument(const ContentNode& node, bool allowExtraKeys) {
    node.ExpectObject();
    if (!allowExtraKeys) node.OnlyKeys(kInstrumentKeys);
    Instrument in;
    ReadInstrumentKeys(node, in);
    return in;
}

// A key for scale-degree tokens: the root note and the mode's steps above it.
struct Scale {
    // MIDI number; 60 is C4. ReadScale overwrites it.
    int root = 60;
    std::vector<int> steps;
};

Scale ReadScale(const ContentNode& node) {
    static const std::map<std::string, std::vector<int>> kModes = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},  {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"pentatonic", {0, 2, 4, 7, 9}},    {"minor pentatonic", {0, 3, 5, 7, 10}},
    };
    const std::string text = node.String();
    // Splits at the first space only, because a mode name may contain one: "A3 minor pentatonic"
    // gives root 57 and steps 0, 3, 5, 7, 10.
    const std::size_t space = text.find(' ');
    Scale scale;
    // Text without a space is sent to the same failure as an unknown mode, which also keeps space
    // + 1 from being computed on npos.
    const auto mode = space == std::string::npos ? kModes.end() : kModes.find(text.substr(space + 1));
    if (mode == kModes.end() || !ParseNoteName(text.substr(0, space), scale.root))
        node.Fail("expected a root note and a mode (major, minor, dorian, mixolydian, pentatonic, minor "
                  "pentatonic), like \"C4 major\", found " +
                  node.Shown());
    scale.steps = mode->second;
    return scale;
}

// "5" is the fifth degree from the root, "8" the root an octave up; each "'"
// after it raises an octave, each "," lowers one.
bool ParseDegree(const std::string& text, const Scale& scale, int& midi) {
    // A degree is a single digit 1 to 9; "10" fails below because 0 is not an octave mark.
    if (text.empty() || text[0] < '1' || text[0] > '9') return false;
    const int index = text[0] - '1';
    const int count = static_cast<int>(scale.steps.size());
    // Degrees past the end of the mode wrap into the next octave, so where that happens depends on
    // the mode's size. From C4, "8" in major is index 7 of 7 steps: octave 1, step 0, MIDI 72. In
    // pentatonic it is index 7 of 5: octave 1, step 2, MIDI 76.
    int octave = index / count;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\'') {
            ++octave;
        } else if (text[i] == ',') {
            --octave;
        } else {
            return false;
        }
    }
    midi = scale.root + 12 * octave + scale.steps[static_cast<std::size_t>(index % count)];
    // midi is already written when this returns false, so callers must use it only on success.
    return midi >= 0 && midi <= 127;
}

using InstrumentTable = std::map<std::string, std::shared_ptr<const Instrument>>;

// A track or voice names a shared instrument or describes its own.
std::shared_ptr<const Instrument> InstrumentOf(const ContentNode& node, const InstrumentTable& table) {
    // Notes that name an instrument share the table's object; a description builds a new one.
    // Shared ownership lets notes outlive the table, which is local to FromJson.
    if (node.Value().is_string()) {
        const std::string name = node.String();
        const auto it = table.find(name);
        if (it == table.end()) node.Fail("unknown instrument " + node.Shown());
        return it->second;
    }
    return std::make_shared<const Instrument>(ReadInstrument(node, false));
}

// Expands one track's pattern into notes; returns the track's length in seconds.
double ReadTrack(const ContentNode& track, const InstrumentTable& table, double tempo, int recipeSteps,
                 std::vector<Note>& notes) {
    track.OnlyKeys(
        {"instrument", "pattern", "repeat", "transpose", "legato", "stepsPerBeat", "velocity", "scale"});
    Scale scale;
    const bool hasScale = track.Has("scale");
    if (hasScale) scale = ReadScale(track.Required("scale"));
    const auto instrument = InstrumentOf(track.Required("instrument"), table);
    const int repeat = static_cast<int>(Number(track, "repeat", 1, 1, 256));
    const double transpose = Number(track, "transpose", 0.0, -48.0, 48.0);
    const double legato = Number(track, "legato", 0.9, 0.05, 4.0);
    const double velocityScale = Number(track, "velocity", 1.0, 0.0, 4.0);
    const int steps = static_cast<int>(Number(track, "stepsPerBeat", recipeSteps, 1, 16));
    // Seconds per step: tempo 120 with 4 steps per beat gives 60 / 120 / 4 = 0.125.
    const double stepTime = 60.0 / tempo / steps;

    // A pattern is one string or a list of strings (bars); tokens are separated by
    // spaces, "|" is ignored, one token per step.
    struct Token {
        std::string text;
        // The bar the token came from, so an error points at that bar and not at the whole
        // pattern.
        ContentNode where;
    };
    std::vector<Token> tokens;
    const ContentNode pattern = track.Required("pattern");
    std::vector<ContentNode> bars;
    if (pattern.Value().is_array()) {
        for (std::size_t i = 0; i < pattern.Size(); ++i)
            bars.push_back(pattern.At(i));
    } else {
        bars.push_back(pattern);
    }
    // All bars flow into one token list, so a hold at the start of a later bar extends the note
    // from the bar before.
    for (const ContentNode& bar : bars) {
        std::istringstream words(bar.String());
        std::string word;
        while (words >> word)
            if (word != "|") tokens.push_back({word, bar});
    }
    if (tokens.empty()) pattern.Fail("the pattern has no steps");
    // A leading hold has no note to extend, not even on a repeat, because holds are counted within
    // one pass of the pattern.
    if (tokens.front().text == "-") tokens.front().where.Fail("the pattern starts with a hold (\"-\")");

    // Rests and holds count as steps too: 16 tokens of 0.125 s span 2 s.
    const double span = stepTime * static_cast<double>(tokens.size());
    for (int r = 0; r < repeat; ++r) {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::string& text = tokens[i].text;
            if (text == "." || text == "-") continue;
            // Counts the note's own step plus the holds right after it. With 0.125 s steps and
            // legato 0.9, "C4 - -" holds 3 steps and gets a gate of 0.3375 s.
            std::size_t held = 1;
            while (i + held < tokens.size() && tokens[i + held].text == "-")
                ++held;
            // Computed from the indices instead of summed step by step, so rounding errors do not
            // build up over long patterns.
            const double start = r * span + static_cast<double>(i) * stepTime;
            const double gate = static_cast<double>(held) * stepTime * legato;
            if (text == "x" || text == "X") {
                // Frequency -1.0 makes the renderer use the instrument's own pitch, so transpose
                // has no effect on hits.
                notes.push_back({instrument, start, gate, -1.0, (text == "X" ? 1.0 : 0.75) * velocityScale});
                continue;
            }
            std::string body = text;
            double velocity = 0.8;
            // The accent ends the token and covers the whole chord: "C4+E4!" plays both notes at
            // 1.0 instead of 0.8.
            if (body.back() == '!') {
                velocity = 1.0;
                body.pop_back();
            }
            std::size_t from = 0;
            // The <= lets a trailing plus through to one more round: "C4+" yields an empty second
            // name, which fails to parse instead of being dropped.
            while (from <= body.size()) {
                const std::size_t plus = body.find('+', from);
                const std::string name =
                    body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                int midi = 0;
                // Note names start with a letter, so the first character is enough to tell the two
                // forms apart.
                const bool degree = !name.empty() && name[0] >= '1' && name[0] <= '9';
                if (degree && !hasScale)
                    tokens[i].where.Fail("step " + std::to_string(i) + ": the scale degree \"" + text +
                                         "\" needs the track's \"scale\" (\"C4 major\")");
                if (degree ? !ParseDegree(name, scale, midi) : !ParseNoteName(name, midi))
                    tokens[i].where.Fail("step " + std::to_string(i) +
                                         ": expected a note (\"C4\", \"F#3+A3\", a scale degree \"5\", "
                                         "\"1'\", \"3,\"), \"x\", \"X\", \".\" or \"-\", found \"" +
                                         text + "\"");
                // Transpose is added after parsing and may be fractional: 0.5 raises the note by a
                // quarter tone.
                notes.push_back(
                    {instrument, start, gate, MidiToHz(midi + transpose), velocity * velocityScale});
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
    }
    // Counts steps only; legato and release may ring past it. That keeps tracks of equal step time
    // comparable with the loop length.
    return span * repeat;
}

} // namespace

bool ParseNoteName(const std::string& text, int& midi) {
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // Leaves midi untouched on failure. "C4" gives 12 * 5 + 0 = 60 and "Bb5" gives 12 * 6 + 11 - 1
    // = 82. An accidental may cross the octave: "B#4" is 72, the same as C5.
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
    int semis = kOffsets[text[0] - 'A'];
    std::size_t i = 1;
    if (text[i] == '#') {
        ++semis;
        ++i;
    } else if (text[i] == 'b') {
        --semis;
        ++i;
    }
    // Exactly one octave digit must remain. The length test comes first, so "C#" is rejected
    // before a digit is looked for.
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8') return false;
    midi = 12 * (text[i] - '0' + 1) + semis;
    return true;
}

double MidiToHz(double midi) {
    // Twelve semitones double the frequency: 69 gives 440 Hz, 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Recipe Recipe::Load(const std::string& file) {
    const nlohmann::json doc = ContentNode::ParseFile(file);
    std::string name = file;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The size test keeps a file called just ".json" from ending up with an empty name.
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    return FromJson(doc, file, name);
}

Recipe Recipe::FromJson(const nlohmann::json& doc, const std::string& file, const std::string& name) {
    const ContentNode root(doc, file);
    root.OnlyKeys({"description", "length", "channels", "seed", "peakDb", "quality", "loop", "loopTail",
                   "loopCrossfade", "tempo", "stepsPerBeat", "instruments", "voices", "tracks", "reverb",
                   "delay"});
    Recipe r;
    r.name = name;
    r.source = doc;
    r.description = root.Required("description").Id();
    r.channels = root.Int("channels", 1);
    // The default of 1 passes, so this branch is reached only when the key exists and Required can
    // point at it.
    if (r.channels != 1 && r.channels != 2)
        root.Required("channels")
            .Fail("expected 1 (mono) or 2 (stereo), found " + root.Required("channels").Shown());
    // A negative seed wraps to a large unsigned number and is as repeatable as any other.
    r.seed = static_cast<std::uint64_t>(root.Long("seed", 1));
    // The upper bound keeps the normalised peak just under full scale: -0.1 dB is about 0.989.
    r.peakDb = Number(root, "peakDb", -1.0, -24.0, -0.1);
    r.quality = Number(root, "quality", 0.4, 0.0, 1.0);
    r.loop = root.Bool("loop", false);
    if (root.Has("reverb")) {
        const ContentNode rv = root.Required("reverb");
        rv.OnlyKeys({"mix", "room", "damp"});
        r.reverbMix = Number(rv, "mix", 0.2, 0.0, 1.0);
        r.reverbRoom = Number(rv, "room", 0.5, 0.0, 1.0);
        r.reverbDamp = Number(rv, "damp", 0.5, 0.0, 1.0);
    }
    if (root.Has("delay")) {
        const ContentNode d = root.Required("delay");
        d.OnlyKeys({"time", "feedback", "mix"});
        r.delayTime = Number(d, "time", 0.25, 0.01, 2.0);
        // Kept below 1 so that each echo is weaker than the one before.
        r.delayFeedback = Number(d, "feedback", 0.3, 0.0, 0.9);
        r.delayMix = Number(d, "mix", 0.25, 0.0, 1.0);
    }

    // Must be filled before voices and tracks are read, as names are resolved at once.
    InstrumentTable table;
    if (root.Has("instruments")) {
        const ContentNode all = root.Required("instruments");
        all.ExpectObject();
        for (auto it = all.Value().begin(); it != all.Value().end(); ++it)
            table[it.key()] =
                std::make_shared<const Instrument>(ReadInstrument(all.Required(it.key().c_str()), false));
    }

    // Voices are appended before tracks, in file order. The renderer mixes each note's index into
    // its seed, so changing this order would change the noise and unison phases of existing clips.
    if (root.Has("voices")) {
        const ContentNode voices = root.Required("voices");
        voices.ExpectArray();
        for (std::size_t i = 0; i < voices.Size(); ++i) {
            const ContentNode v = voices.At(i);
            v.ExpectObject();
            Note note;
            if (v.Has("instrument")) {
                v.OnlyKeys({"instrument", "start", "length", "velocity", "note", "freq"});
                note.instrument = InstrumentOf(v.Required("instrument"), table);
                note.freq = (v.Has("note") || v.Has("freq")) ? NoteOrFreq(v, -1.0) : -1.0;
            } else {
                for (auto it = v.Value().begin(); it != v.Value().end(); ++it) {
                    const std::string& key = it.key();
                    bool known = key == "start" || key == "length" || key == "velocity";
                    for (const char* k : kInstrumentKeys)
                        known = known || key == k;
                    if (!known) v.Required(key.c_str()).Fail("unknown key");
                }
                // note.freq stays at -1.0 here: an inline voice's "note" or "freq" has been read
                // into the instrument itself.
                note.instrument = std::make_shared<const Instrument>(ReadInstrument(v, true));
            }
            note.start = Number(v, "start", 0.0, 0.0, 120.0);
            note.gate = Number(v, "length", 0.1, 0.0, 120.0);
            note.velocity = Number(v, "velocity", 1.0, 0.0, 4.0);
            r.notes.push_back(note);
        }
    }

    double tracksLength = 0.0;
    std::vector<double> spans;
    if (root.Has("tracks")) {
        // Called only for its failure when the key is missing; the 120 in the next line is
        // therefore never used.
        root.Required("tempo");
        const double tempo = Number(root, "tempo", 120.0, 20.0, 400.0);
        const int steps = static_cast<int>(Number(root, "stepsPerBeat", 4, 1, 16));
        const ContentNode tracks = root.Required("tracks");
        tracks.ExpectArray();
        for (std::size_t i = 0; i < tracks.Size(); ++i) {
            spans.push_back(ReadTrack(tracks.At(i), table, tempo, steps, r.notes));
            tracksLength = std::max(tracksLength, spans.back());
        }
    }
    // A given length wins even when the tracks are longer or shorter. Otherwise the longest track
    // decides, and with no tracks the last branch fails on the missing key.
    if (root.Has("length")) {
        r.length = Number(root, "length", 1.0, 0.01, 120.0);
    } else if (tracksLength > 0.0) {
        r.length = tracksLength;
    } else {
        root.Required("length");
    }
    if (r.notes.empty()) {
        // Name what should hold the notes: the voices or tracks given, else the missing voices.
        const char* holder = root.Has("voices") ? "voices" : root.Has("tracks") ? "tracks" : nullptr;
        // Fails because the key is absent, so the null holder does not reach the next line.
        if (!holder) root.Required("voices");
        root.Required(holder).Fail("the recipe plays nothing: give voices or tracks");
    }
    if (r.loop) {
        // A looping piece only repeats cleanly when every track is as long as the loop.
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (std::abs(spans[i] - r.length) > 1e-6)
                root.Required("tracks").At(i).Fail("spans " + std::to_string(spans[i]) +
                                                   " s but the loop is " + std::to_string(r.length) + " s");
        // Both defaults shrink with short loops so they stay inside them: an 8 s loop gets 2 s and
        // 0.25 s, a 0.6 s loop 0.3 s and 0.15 s.
        r.loopTail = Number(root, "loopTail", std::min(2.0, r.length * 0.5), 0.0, 10.0);
        r.loopCrossfade = Number(root, "loopCrossfade", std::min(0.25, r.length * 0.25), 0.001, 10.0);
        for (const char* key : {"loopTail", "loopCrossfade"})
            if (root.Has(key) && Number(root, key, 0.0, 0.0, 10.0) >= r.length)
                root.Required(key).Fail("must be shorter than the loop (" + std::to_string(r.length) + " s)");
    } else {
        for (const char* key : {"loopTail", "loopCrossfade"})
            if (root.Has(key)) root.Required(key).Fail("only loops (\"loop\": true) have this key");
    }
    return r;
}

} // namespace SfxGen
