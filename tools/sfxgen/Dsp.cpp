/*
 * Supplies the sample-by-sample parts of the synthesiser: random numbers, oscillators, noise,
 * envelopes, filters, saturation, reverb and delay. Most Next calls advance stored state by one
 * sample, so each voice or channel needs its own object and one call per sample, in order. Adsr
 * and Saturate work from their arguments and settings alone.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace SfxGen {

// An xorshift generator with a final multiply. A state of 0 would stay 0 for ever, so the seed
// must not be 0.
std::uint64_t Rng::Next() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return _state * 0x2545F4914F6CDD1Dull;
}

double Rng::Unit() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so 1.0 is
    // never reached.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Bipolar() {
    return Unit() * 2.0 - 1.0;
}

namespace {

// Correction for a unit step at phase 0 of a cycle advancing dt per sample.
double PolyBlep(double t, double dt) {
    // Smooths one sample either side of the jump. For the saw, the correction is -1 at t = 0 and
    // nears +1 just before the wrap, so both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Rises from 0 at x = 0 to 1 at x = 1 like a decaying exponential (e^-5 floor removed).
double FallCurve(double x) {
    constexpr double floor = 0.006737946999085467; // e^-5
    return 1.0 - (std::exp(-5.0 * x) - floor) / (1.0 - floor);
}

} // namespace

double Oscillator::Next(double hz, double phaseOffset) {
    // The upper limit is half the sample rate; negative frequencies hold the phase still.
    const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
    // The offset shifts only this reading and does not build up in _phase.
    double t = _phase + phaseOffset;
    t -= std::floor(t);
    double y = 0.0;
    switch (_wave) {
    case Wave::Sine:
        y = std::sin(2.0 * kPi * t);
        break;
    case Wave::Saw:
        y = 2.0 * t - 1.0 - PolyBlep(t, dt);
        break;
    case Wave::Square: {
        // The square also falls at half a cycle, so that edge gets its own correction with the
        // opposite sign.
        double t2 = t + 0.5;
        t2 -= std::floor(t2);
        y = (t < 0.5 ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(t2, dt);
        break;
    }
    case Wave::Triangle:
        y = 4.0 * std::abs(t - 0.5) - 1.0;
        break;
    }
    _phase += dt;
    _phase -= std::floor(_phase);
    return y;
}

double Noise::Next() {
    const double white = _rng.Bipolar();
    switch (_color) {
    case NoiseColor::White:
        return white;
    case NoiseColor::Pink: {
        // Paul Kellet's refined pink filter; gain brings it back to about [-1, 1].
        _b[0] = 0.99886 * _b[0] + white * 0.0555179;
        _b[1] = 0.99332 * _b[1] + white * 0.0750759;
        _b[2] = 0.96900 * _b[2] + white * 0.1538520;
        _b[3] = 0.86650 * _b[3] + white * 0.3104856;
        _b[4] = 0.55000 * _b[4] + white * 0.5329522;
        _b[5] = -0.7616 * _b[5] - white * 0.0168980;
        // _b[6] still holds the previous sample's share here, so it must be updated after the sum.
        const double pink = _b[0] + _b[1] + _b[2] + _b[3] + _b[4] + _b[5] + _b[6] + white * 0.5362;
        _b[6] = white * 0.115926;
        return pink * 0.2;
    }
    case NoiseColor::Brown:
        // The division leaks a little each step and stops the sum from drifting: a steady input of
        // 1 settles at 1.
        _b[0] = (_b[0] + 0.02 * white) / 1.02;
        return _b[0] * 3.5;
    }
    return white;
}

double Adsr::HeldLevel(double t) const {
    if (t < attack) return attack > 0.0 ? t / attack : 1.0;
    const double d = t - attack;
    // A decay of 0 never gets here, which avoids dividing by 0.
    if (d < decay) return 1.0 - (1.0 - sustain) * FallCurve(d / decay);
    return sustain;
}

double Adsr::Level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    // A short gate still completes the attack: with attack 0.1 and gate 0.05, release starts at
    // 0.1.
    gate = std::max(gate, attack);
    if (t < gate) return HeldLevel(t);
    const double r = t - gate;
    if (r >= release) return 0.0;
    // Release starts from the level held at the gate's end, so there is no jump.
    return HeldLevel(gate) * (1.0 - FallCurve(r / release));
}

double Svf::Next(double x, double cutoffHz, double q) {
    if (_type == FilterType::None) return x;
    // Stays below half the sample rate, where the tangent would run off to infinity. Coefficients
    // are recomputed per call, so the cutoff may move every sample.
    const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * fc / kSampleRate);
    const double k = 1.0 / std::max(q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - _ic2;
    const double v1 = a1 * _ic1 + a2 * v3;
    const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    switch (_type) {
    case FilterType::Lowpass:
        return v2;
    case FilterType::Highpass:
        return x - k * v1 - v2;
    case FilterType::Bandpass:
        // Scaling by k keeps the gain at the cutoff at 1 whatever q is.
        return k * v1;
    case FilterType::None:
        break;
    }
    return x;
}

double Saturate(double x, double drive) {
    if (drive <= 0.0) return x;
    const double g = 1.0 + drive;
    // Dividing by tanh(g) maps an input of 1 to 1. With drive 1, 0.5 becomes about 0.79.
    return std::tanh(g * x) / std::tanh(g);
}

Reverb::Reverb(double room, double damp, int spread) {
    // Delay lengths tuned for 44.1 kHz, mutually prime so echoes do not pile up.
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPasses[] = {556, 441, 341, 225};
    for (int n : kCombs)
        _combs.push_back({std::vector<double>(static_cast<std::size_t>(n + spread), 0.0)});
    for (int n : kAllPasses)
        _allPasses.push_back({std::vector<double>(static_cast<std::size_t>(n + spread), 0.0)});
    // Ranges from 0.7 to 0.98, always below 1 so the tail dies away.
    _feedback = 0.7 + 0.28 * std::clamp(room, 0.0, 1.0);
    _damp = 0.4 * std::clamp(damp, 0.0, 1.0);
}

double Reverb::Next(double x) {
    const double in = x * 0.015;
    double out = 0.0;
    for (Comb& c : _combs) {
        const double y = c.line[c.pos];
        // A lowpass inside the loop, so high frequencies fade sooner with each pass.
        c.store = y * (1.0 - _damp) + c.store * _damp;
        c.line[c.pos] = in + c.store * _feedback;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    // The combs are summed side by side, while these run in series to thicken the echoes.
    for (AllPass& a : _allPasses) {
        const double buffered = a.line[a.pos];
        a.line[a.pos] = out + buffered * 0.5;
        a.pos = (a.pos + 1) % a.line.size();
        out = buffered - out;
    }
    return out;
}

// The line has at least one slot, and feedback stops at 0.95 so echoes fade.
Delay::Delay(double seconds, double feedback)
    : _line(static_cast<std::size_t>(std::max(1.0, seconds * kSampleRate)), 0.0),
      _feedback(std::clamp(feedback, 0.0, 0.95)) {}

double Delay::Next(double x) {
    // Returns only the echo, read before its slot is overwritten; the dry input is not mixed in.
    const double y = _line[_pos];
    _line[_pos] = x + y * _feedback;
    _pos = (_pos + 1) % _line.size();
    return y;
}

} // namespace SfxGen
