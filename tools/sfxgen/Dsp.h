#pragma once
// The synthesiser's building blocks: oscillators, noise, envelopes, filters,
// saturation and the room effects. All work in double precision on one channel
// at a fixed sample rate; none draws randomness except through its own seed, so a
// recipe renders to the same samples every time.
//
//   Rng         seeded xorshift generator (noise, unison phases)
//   Oscillator  sine / square / saw / triangle, square and saw band-limited (PolyBLEP)
//   Noise       white, pink (Kellet filter) and brown (leaky integral) noise
//   Adsr        attack / decay / sustain / release level as a pure function of time
//   Svf         resonant state-variable filter (low, high, band pass), safe to sweep
//   Reverb      small Schroeder-Moorer room (parallel damped combs, serial all-passes)
//   Delay       feedback echo
#include <cstdint>
#include <vector>

namespace SfxGen {

inline constexpr double kSampleRate = 44100.0;
inline constexpr double kPi = 3.14159265358979323846;

// xorshift64* — small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (_state == 0) _state = 1;
    }
    std::uint64_t Next();
    // Uniform in [-1, 1).
    double Bipolar();
    // Uniform in [0, 1).
    double Unit();

private:
    std::uint64_t _state;
};

enum class Wave { Sine, Square, Saw, Triangle };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// A phase accumulator that produces one waveform. Square and saw subtract a
// polynomial band-limited step at each jump so high notes do not alias harshly;
// the triangle's harmonics fall as 1/n² and need no correction.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0.0) : _wave(wave), _phase(phase) {}
    // One sample at frequency hz; phaseOffset (in cycles) is added for phase modulation.
    double Next(double hz, double phaseOffset = 0.0);

private:
    Wave _wave;
    double _phase;
};

class Noise {
public:
    Noise(NoiseColor color, std::uint64_t seed) : _color(color), _rng(seed) {}
    // One sample, roughly within [-1, 1].
    double Next();

private:
    NoiseColor _color;
    Rng _rng;
    double _b[7] = {};
};

// Envelope times in seconds; sustain is a level in [0, 1].
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;

    // Level at time t after the note starts, with the key held for gate seconds
    // (at least through the attack, so a zero-length hit still sounds). Rises linearly, falls on an
    // exponential-like curve that reaches its target exactly; a release that starts mid-attack or mid-decay
    // starts from the level reached there, so the curve never jumps.
    double Level(double t, double gate) const;
    // Time after which Level stays 0.
    double End(double gate) const { return (gate > attack ? gate : attack) + release; }

private:
    double HeldLevel(double t) const;
};

// Topology-preserving state-variable filter: keeps its state meaningful while the
// cutoff moves every sample. Band pass is scaled to unity gain at the centre.
class Svf {
public:
    explicit Svf(FilterType type) : _type(type) {}
    double Next(double x, double cutoffHz, double q);

private:
    FilterType _type;
    double _ic1 = 0.0;
    double _ic2 = 0.0;
};

// Soft saturation: drive 0 leaves the signal as it is; higher values round off
// peaks and add harmonics while keeping a full-scale input at full scale.
double Saturate(double x, double drive);

class Reverb {
public:
    // room in [0, 1] sets the decay, damp in [0, 1] how fast highs die; spread
    // shifts the delay lines so left and right channels decorrelate.
    Reverb(double room, double damp, int spread);
    double Next(double x);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> _combs;
    std::vector<AllPass> _allPasses;
    double _feedback;
    double _damp;
};

class Delay {
public:
    Delay(double seconds, double feedback);
    // The echo signal only (without the dry input).
    double Next(double x);

private:
    std::vector<double> _line;
    std::size_t _pos = 0;
    double _feedback;
};

} // namespace SfxGen
