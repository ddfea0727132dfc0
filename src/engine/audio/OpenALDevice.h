#pragma once
// The OpenAL Soft output. Live: the system's default device (headless runs select
// OpenAL Soft's null backend through ALSOFT_DRIVERS=null before the first call).
// Rendered: the loopback device (ALC_SOFT_loopback) mixes exactly as many stereo
// 16-bit frames as the game's clock advanced, each frame, into a WAV file and/or
// memory, so a run on the virtual clock renders the same samples every time.
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// The device could not be opened; what() says why.
class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OpenALDevice : public AudioDevice {
public:
    struct RenderOptions {
        int SampleRate = 44100;
        // The WAV file of the mix; none to keep it in memory only.
        std::optional<std::filesystem::path> WavFile;
        // Keep the rendered samples in memory (tests read them back).
        bool KeepSamples = false;
    };

    // The default live output; throws AudioDeviceError when there is none.
    static std::unique_ptr<OpenALDevice> OpenLive(int voices = 64);
    // A loopback renderer; throws AudioDeviceError when the library lacks loopback
    // support or the WAV file cannot be created.
    static std::unique_ptr<OpenALDevice> OpenRenderer(const RenderOptions& options, int voices = 64);
    ~OpenALDevice() override;

    void Upload(const AudioClip& clip) override;
    int VoiceCount() const override { return static_cast<int>(_sources.size()); }
    void Bind(int voice, const AudioClip& clip) override;
    void Start(int voice, const AudioClip& clip, bool loop) override;
    void Stop(int voice) override;
    void SetHeld(int voice, bool held) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void SetPosition(int voice, const glm::vec3& relative, float minDistance, float maxDistance) override;
    void SetMasterGain(float gain) override;
    void BeginChanges() override;
    void EndChanges() override;
    void Advance(double seconds) override;
    bool Finish() override;

    // Rendered interleaved stereo samples (KeepSamples), and the rate they were mixed at.
    const std::vector<std::int16_t>& Samples() const { return _kept; }
    int SampleRate() const { return _rate; }

private:
    OpenALDevice() = default;
    void CreateVoices(int voices);
    void Close();

    struct Handles;
    std::unique_ptr<Handles> _al;
    void (*_defer)() = nullptr;
    void (*_process)() = nullptr;
    std::vector<unsigned> _sources;
    std::vector<const AudioClip*> _bound; // clip each source holds
    std::unordered_map<const AudioClip*, unsigned> _buffers;
    // Rendering.
    bool _loopback = false;
    int _rate = 44100;
    double _clock = 0.0;
    std::uint64_t _renderedFrames = 0;
    std::vector<std::int16_t> _chunk;
    bool _keep = false;
    std::vector<std::int16_t> _kept;
    std::optional<std::filesystem::path> _wavPath;
    std::ofstream _wav;
    bool _finished = false;
};

} // namespace Engine
