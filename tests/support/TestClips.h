#pragma once
// Small sound files for audio tests: a 16-bit PCM WAV of a sine burst (mono or
// stereo) written to a path, and a reader of 16-bit stereo WAV mixes with the
// loudness measures the tests listen with.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace TestSupport {

// A sine of frequency Hz at amplitude (0..1) for seconds; false when it cannot be written.
bool WriteToneWav(const std::filesystem::path& file, double seconds, double frequency = 440.0,
                  double amplitude = 0.8, int channels = 1, int sampleRate = 44100);

struct WavMix {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<std::int16_t> Samples; // interleaved
    double Seconds() const {
        return SampleRate && Channels ? static_cast<double>(Samples.size()) / Channels / SampleRate : 0.0;
    }
    // Largest absolute sample (0..32768) in [from, to) seconds.
    int Peak(double from, double to) const;
    // Window starts (seconds) where the peak of a 10 ms window rises above threshold after
    // at least quietGap seconds below it.
    std::vector<double> Onsets(int threshold, double quietGap = 0.05) const;
};

// Reads a 16-bit PCM WAV; an empty mix when it cannot be read.
WavMix ReadWav(const std::filesystem::path& file);

} // namespace TestSupport
