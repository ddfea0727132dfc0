#pragma once
// Decoded sound: interleaved 16-bit samples at a sample rate, one or two channels.
// Clips are loaded once at start-up (Ogg Vorbis or PCM WAV) and never change, so
// players and the device may hold plain pointers to them for the clip's lifetime.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    std::string Name;
    int SampleRate = 44100;
    int Channels = 1;
    // Interleaved frames; empty for the silent stand-in of a missing clip.
    std::vector<std::int16_t> Samples;

    std::size_t FrameCount() const {
        return Channels > 0 ? Samples.size() / static_cast<std::size_t>(Channels) : 0;
    }
    // Length in seconds at pitch 1.
    double Duration() const { return SampleRate > 0 ? static_cast<double>(FrameCount()) / SampleRate : 0.0; }
    bool IsSilent() const { return Samples.empty(); }

    // Reads a PCM WAV (16-bit integer or 32-bit float, mono or stereo) or an Ogg Vorbis
    // file, chosen by the extension. Throws DataError naming the file and what is wrong.
    static AudioClip Load(const std::filesystem::path& file);
    static AudioClip LoadWav(const std::filesystem::path& file);
    static AudioClip LoadOgg(const std::filesystem::path& file);
};

// Writes interleaved 16-bit samples as a PCM WAV file; false when the file cannot be written.
bool WriteWavFile(const std::filesystem::path& file, const std::int16_t* samples, std::size_t frames,
                  int channels, int sampleRate);

} // namespace Engine
