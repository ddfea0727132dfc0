/*
 * Writes a sine tone as a 44-byte RIFF header followed by 16-bit samples, and reads WAV files back
 * for measuring. Put and Get hold the two directions of the same little-endian byte order, one for
 * the writer and one for the reader. ReadWav fills a WavMix, on which Peak measures a stretch of
 * time and Onsets calls Peak window by window.
 */
#include "support/TestClips.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace TestSupport {

namespace {
void Put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint32_t Get(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
} // namespace

bool WriteToneWav(const std::filesystem::path& file, double seconds, double frequency, double amplitude,
                  int channels, int sampleRate) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
    const std::uint32_t bytes = frames * static_cast<std::uint32_t>(channels) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36.
    Put(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    Put(out, static_cast<std::uint32_t>(channels * 2), 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, bytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * i / sampleRate);
        const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0));
        for (int c = 0; c < channels; ++c)
            Put(out, static_cast<std::uint16_t>(s), 2);
    }
    return static_cast<bool>(out);
}

WavMix ReadWav(const std::filesystem::path& file) {
    WavMix mix;
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    // A missing file reads as zero bytes, so it leaves here with the empty mix too.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0) return mix;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = Get(&b[at + 4], 4);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            mix.Channels = static_cast<int>(Get(&b[at + 10], 2));
            mix.SampleRate = static_cast<int>(Get(&b[at + 12], 4));
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // A chunk that claims more than the file holds is cut to the bytes present, which
            // keeps the reads below in range.
            const std::size_t n = std::min<std::size_t>(size, b.size() - at - 8) / 2;
            mix.Samples.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                mix.Samples[i] = static_cast<std::int16_t>(Get(&b[at + 8 + 2 * i], 2));
        }
        // Chunks start on even offsets, so one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1u);
    }
    return mix;
}

int WavMix::Peak(double from, double to) const {
    if (!SampleRate || !Channels) return 0;
    const auto total = static_cast<std::ptrdiff_t>(Samples.size());
    // Seconds become whole frames before the channel count is applied, so a window starts on
    // channel 0: 0.01 s of 44100 Hz stereo is 441 frames, index 882.
    const auto a =
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(from * SampleRate) * Channels, 0, total);
    const auto z =
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(to * SampleRate) * Channels, 0, total);
    int peak = 0;
    for (auto i = a; i < z; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(Samples[static_cast<std::size_t>(i)])));
    return peak;
}

std::vector<double> WavMix::Onsets(int threshold, double quietGap) const {
    std::vector<double> onsets;
    const double window = 0.01;
    // Starting with a full gap lets a sound at time 0 count as an onset.
    double quiet = quietGap;
    for (double t = 0.0; t < Seconds(); t += window) {
        if (Peak(t, t + window) > threshold) {
            if (quiet >= quietGap) onsets.push_back(t);
            quiet = 0.0;
        } else {
            quiet += window;
        }
    }
    return onsets;
}

} // namespace TestSupport
