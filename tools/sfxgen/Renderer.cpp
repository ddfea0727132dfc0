#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace SfxGen {

namespace {

using Buffer = std::vector<double>;

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    std::uint64_t h = seed ^ 0xCBF29CE484222325ull;
    for (std::uint64_t v : {a, b}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0x100000001B3ull;
    }
    return h;
}

// Where in its cycle a note's oscillator starts: away from the saw's and the
// square's jumps (mid-ramp, mid-plateau), so notes begin without a click and a
// drone's loop seam, which falls on its starting phase, never lands on an edge.
// Unison copies scatter (jitter in [-1, 1]) so they do not sum into one spike,
// still clear of the edges.
double StartPhase(Wave wave, double jitter) {
    switch (wave) {
    case Wave::Sine:
        return 0.5 + 0.5 * jitter;
    case Wave::Saw:
        return 0.5 + 0.4 * jitter;
    case Wave::Square:
        return 0.25 + 0.2 * jitter;
    case Wave::Triangle:
        return 0.75 + 0.4 * jitter;
    }
    return 0.0;
}

// Plays one layer of one note into the channel buffers. A drone of a loop passes
// the loop's length as period: its frequencies and modulation rates are then
// rounded to whole cycles per loop, so its continuation past the end is in phase
// with its start and the loop's cross-fade neither beats nor cancels.
void RenderLayer(const Instrument& in, const Note& note, std::uint64_t seed, double period,
                 std::vector<Buffer>& out) {
    const auto snap = [period](double hz) {
        return period > 0.0 ? std::max(1.0, std::round(hz * period)) / period : hz;
    };
    const std::size_t total = out[0].size();
    const double duration = in.env.End(note.gate);
    const auto first = static_cast<std::size_t>(std::llround(note.start * kSampleRate));
    if (first >= total) return;
    const std::size_t count =
        std::min(total - first, static_cast<std::size_t>(std::ceil(duration * kSampleRate)) + 1);

    Rng rng(seed);
    const double baseHz = (note.freq > 0.0 ? note.freq : in.freq) * std::pow(2.0, in.semitones / 12.0);
    const double sweepTime = in.sweepTime > 0.0 ? in.sweepTime : duration;
    const double cutoffEnd = in.filter.cutoffEnd > 0.0 ? in.filter.cutoffEnd : in.filter.cutoff;
    const double indexEnd = in.fmIndexEnd >= 0.0 ? in.fmIndexEnd : in.fmIndex;

    struct Copy {
        double ratio;
        double fmRatio;
        std::vector<Oscillator> partials;
        Oscillator modulator{Wave::Sine};
    };
    std::vector<Copy> copies;
    for (int u = 0; u < in.unison; ++u) {
        const double cents =
            in.unison > 1 ? in.spreadCents * (static_cast<double>(u) / (in.unison - 1) - 0.5) : 0.0;
        const double ratio = snap(baseHz * std::pow(2.0, cents / 1200.0)) / baseHz;
        const double fmRatio = in.fmRatio > 0.0 ? snap(baseHz * ratio * in.fmRatio) / (baseHz * ratio) : 0.0;
        Copy c{ratio, fmRatio, {}, Oscillator(Wave::Sine, rng.Unit())};
        const double phase = StartPhase(in.wave, in.unison > 1 ? rng.Bipolar() : 0.0);
        const std::size_t partials = in.harmonics.empty() ? 1 : in.harmonics.size();
        for (std::size_t p = 0; p < partials; ++p)
            c.partials.emplace_back(in.wave, phase);
        copies.push_back(std::move(c));
    }
    Noise noise(in.color, rng.Next());
    Svf filter(in.filter.type);
    const double unisonGain = 1.0 / std::sqrt(static_cast<double>(in.unison));
    const double amp = in.gain * note.velocity;
    // Equal-power pan; a centred voice gets the same level in a stereo clip as in a mono one.
    const double angle = (in.pan + 1.0) * kPi / 4.0;
    const double left = out.size() == 2 ? std::cos(angle) * std::sqrt(2.0) : 1.0;
    const double right = std::sin(angle) * std::sqrt(2.0);
    const double vibratoRate = snap(in.vibratoRate);
    const double tremoloRate = snap(in.tremoloRate);

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double level = in.env.Level(t, note.gate);
        const double sweep =
            in.sweep != 0.0 ? std::pow(2.0, in.sweep / 12.0 * std::min(t / sweepTime, 1.0)) : 1.0;
        const double vibrato =
            in.vibratoCents > 0.0
                ? std::pow(2.0, in.vibratoCents / 1200.0 * std::sin(2.0 * kPi * vibratoRate * t))
                : 1.0;
        const double hz = baseHz * sweep * vibrato;
        const double along = std::min(t / std::max(duration, 1e-9), 1.0);

        double x = 0.0;
        if (in.noise) {
            x = noise.Next();
        } else {
            for (Copy& c : copies) {
                const double f = hz * c.ratio;
                if (in.fmRatio > 0.0) {
                    const double index = in.fmIndex + (indexEnd - in.fmIndex) * along;
                    x += c.partials[0].Next(f, index * c.modulator.Next(f * c.fmRatio) / (2.0 * kPi));
                } else if (!in.harmonics.empty()) {
                    for (std::size_t p = 0; p < c.partials.size(); ++p) {
                        const double fp = f * static_cast<double>(p + 1);
                        const double s = c.partials[p].Next(fp);
                        // Partials above the audible band would only alias.
                        if (fp < 0.45 * kSampleRate) x += in.harmonics[p] * s;
                    }
                } else {
                    x += c.partials[0].Next(f);
                }
            }
            x *= unisonGain;
        }
        if (in.filter.type != FilterType::None)
            x = filter.Next(x, in.filter.cutoff * std::pow(cutoffEnd / in.filter.cutoff, along), in.filter.q);
        x = Saturate(x, in.drive);
        double gain = amp * level;
        if (in.tremoloDepth > 0.0)
            gain *= 1.0 - in.tremoloDepth * (0.5 - 0.5 * std::cos(2.0 * kPi * tremoloRate * t));
        x *= gain;
        out[0][first + i] += x * left;
        if (out.size() == 2) out[1][first + i] += x * right;
    }
}

// Removes any constant offset (brown noise, asymmetric saturation) with a 1-pole high pass at ~10 Hz.
void BlockDc(Buffer& b) {
    const double r = 1.0 - 2.0 * kPi * 10.0 / kSampleRate;
    double px = 0.0, py = 0.0;
    for (double& v : b) {
        const double y = v - px + r * py;
        px = v;
        py = y;
        v = y;
    }
}

} // namespace

Clip Render(const Recipe& recipe) {
    const auto frames = static_cast<std::size_t>(std::llround(recipe.length * kSampleRate));
    const auto tail = recipe.loop ? static_cast<std::size_t>(std::llround(recipe.loopTail * kSampleRate)) : 0;
    const auto fade =
        recipe.loop ? static_cast<std::size_t>(std::llround(recipe.loopCrossfade * kSampleRate)) : 0;
    const std::size_t channels = static_cast<std::size_t>(recipe.channels);

    // Three buses, because a loop closes each differently: notes that come and go
    // are folded; drones are cross-faded, tones linearly (they continue in phase,
    // so the weights must add to one) and noise with equal power (uncorrelated, so
    // the squares must).
    enum { kFold, kDroneTone, kDroneNoise, kBuses };
    std::vector<std::vector<Buffer>> bus(
        kBuses, std::vector<Buffer>(channels, Buffer(frames + std::max(tail, fade), 0.0)));
    bool used[kBuses] = {};

    for (std::size_t n = 0; n < recipe.notes.size(); ++n) {
        const Note& note = recipe.notes[n];
        const bool drone = recipe.loop && note.start < 1e-3 && note.start + note.gate >= recipe.length;
        for (std::size_t l = 0; l <= note.instrument->layers.size(); ++l) {
            const Instrument& layer = l == 0 ? *note.instrument : note.instrument->layers[l - 1];
            const int b = !drone ? kFold : layer.noise ? kDroneNoise : kDroneTone;
            used[b] = true;
            RenderLayer(layer, note, MixSeed(recipe.seed, n, l), drone ? recipe.length : 0.0, bus[b]);
        }
    }

    std::vector<Buffer> mix(channels, Buffer(frames, 0.0));
    for (int b = 0; b < kBuses; ++b) {
        if (!used[b]) continue;
        for (std::size_t ch = 0; ch < channels; ++ch) {
            Buffer& x = bus[b][ch];
            if (recipe.delayMix > 0.0) {
                Delay delay(recipe.delayTime, recipe.delayFeedback);
                for (double& v : x)
                    v += recipe.delayMix * delay.Next(v);
            }
            if (recipe.reverbMix > 0.0) {
                Reverb room(recipe.reverbRoom, recipe.reverbDamp, static_cast<int>(ch) * 23);
                for (double& v : x)
                    v += recipe.reverbMix * room.Next(v);
            }
            BlockDc(x);
            if (!recipe.loop) {
                // A one-shot cut while still sounding ends with a short fade, not a click.
                const std::size_t end = std::min<std::size_t>(frames, 441);
                for (std::size_t i = 0; i < end; ++i)
                    x[frames - 1 - i] *= static_cast<double>(i) / end;
            } else if (b == kFold) {
                // What rings past the end is what a repeat hears over its start.
                for (std::size_t i = 0; i < tail; ++i)
                    x[i % frames] += x[frames + i];
            } else {
                // The start fades in under the drone's own continuation past the end.
                for (std::size_t i = 0; i < fade; ++i) {
                    const double u = static_cast<double>(i) / static_cast<double>(fade);
                    const double in = b == kDroneTone ? u : std::sin(0.5 * kPi * u);
                    const double out = b == kDroneTone ? 1.0 - u : std::cos(0.5 * kPi * u);
                    x[i] = x[i] * in + x[frames + i] * out;
                }
            }
            for (std::size_t i = 0; i < frames; ++i)
                mix[ch][i] += x[i];
        }
    }

    double peak = 0.0;
    for (const Buffer& b : mix)
        for (double v : b)
            peak = std::max(peak, std::abs(v));
    if (peak <= 1e-9) throw std::runtime_error(recipe.name + ": the recipe renders silence");
    const double scale = std::pow(10.0, recipe.peakDb / 20.0) / peak;

    Clip clip;
    clip.channels = recipe.channels;
    clip.samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t ch = 0; ch < channels; ++ch)
            clip.samples[i * channels + ch] = static_cast<float>(mix[ch][i] * scale);
    return clip;
}

double Peak(const Clip& clip) {
    double peak = 0.0;
    for (float v : clip.samples)
        peak = std::max(peak, static_cast<double>(std::abs(v)));
    return peak;
}

std::string CheckLoopSeam(const Clip& clip, double floor) {
    const std::size_t n = clip.Frames();
    if (n < 8) return "the loop is too short to check";
    const std::size_t window = std::min<std::size_t>(256, n / 2 - 1);
    std::vector<double> steps;
    for (int ch = 0; ch < clip.channels; ++ch) {
        steps.clear();
        for (std::size_t i = 0; i < window; ++i) {
            steps.push_back(std::abs(double(clip.At(i + 1, ch)) - clip.At(i, ch)));
            steps.push_back(std::abs(double(clip.At(n - 1 - i, ch)) - clip.At(n - 2 - i, ch)));
        }
        // The 95th percentile ignores the few steep edges a saw or square has by
        // design, which would otherwise hide a jump of the same size at the seam.
        std::sort(steps.begin(), steps.end());
        const double typical = steps[steps.size() * 95 / 100];
        const double jump = std::abs(double(clip.At(0, ch)) - clip.At(n - 1, ch));
        if (jump > 3.0 * typical + floor) {
            std::ostringstream why;
            why << "the loop jumps by " << jump << " from its last sample to its first (channel " << ch
                << "), where steps near the seam are up to " << typical;
            return why.str();
        }
    }
    return {};
}

std::string CompareLoudness(const Clip& expected, const Clip& actual, double toleranceDb) {
    if (expected.channels != actual.channels)
        return "has " + std::to_string(actual.channels) + " channels, the recipe gives " +
               std::to_string(expected.channels);
    if (expected.Frames() != actual.Frames())
        return "is " + std::to_string(actual.Frames()) + " samples long, the recipe gives " +
               std::to_string(expected.Frames());
    constexpr std::size_t kBlock = 2205; // 50 ms
    const auto rms = [](const Clip& c, std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from * c.channels; i < to * c.channels; ++i)
            sum += double(c.samples[i]) * c.samples[i];
        return std::sqrt(sum / static_cast<double>((to - from) * c.channels));
    };
    for (std::size_t from = 0; from < expected.Frames(); from += kBlock) {
        const std::size_t to = std::min(expected.Frames(), from + kBlock);
        const double want = rms(expected, from, to);
        const double got = rms(actual, from, to);
        // Quiet blocks are left to the codec; one that should be quiet must stay quiet.
        if (want < 0.003 && got < 0.01) continue;
        const double db = 20.0 * std::log10(std::max(got, 1e-9) / std::max(want, 1e-9));
        if (std::abs(db) > toleranceDb) {
            std::ostringstream why;
            why << "at " << static_cast<double>(from) / kSampleRate << " s is " << db
                << " dB off what the recipe renders";
            return why.str();
        }
    }
    return {};
}

} // namespace SfxGen
