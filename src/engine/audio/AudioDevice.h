#pragma once
// What the audio layer needs of a sound output: clips uploaded once, a fixed set of
// voices that play one clip each with gain, pitch and a listener-relative position,
// a master gain, and (for renderers) a way to advance the output in step with the
// game's clock. The OpenAL device implements it; NullAudioDevice accepts everything
// and plays nothing, so players run the same with no output at all.
#include <glm/vec3.hpp>

#include <cstddef>

namespace Engine {

struct AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Makes a clip playable; called at load time, never in a frame.
    virtual void Upload(const AudioClip& clip) = 0;
    // Number of voices; a voice is addressed by its index below it.
    virtual int VoiceCount() const = 0;

    // Gives a stopped voice its clip ahead of play (load time).
    virtual void Bind(int voice, const AudioClip& clip) {}
    // Starts clip on voice from its beginning (the voice stops what it played).
    virtual void Start(int voice, const AudioClip& clip, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // Holds or continues a started voice where it is.
    virtual void SetHeld(int voice, bool held) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    // Position relative to the listener (x right, y up, -z ahead), and the distances over
    // which it fades: full gain up to minDistance, silent from maxDistance.
    virtual void SetPosition(int voice, const glm::vec3& relative, float minDistance, float maxDistance) = 0;
    virtual void SetMasterGain(float gain) = 0;
    // A frame's changes come between these two, so the device applies them at once.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}

    // Called once per frame after the frame's commands with the unscaled seconds it
    // lasted; a renderer mixes that much output, a live device ignores it.
    virtual void Advance(double seconds) {}
    // Ends a rendered output (writes its file); true when there was nothing to write or it was written.
    virtual bool Finish() { return true; }
};

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int voices = 64) : _voices(voices) {}
    void Upload(const AudioClip&) override {}
    int VoiceCount() const override { return _voices; }
    void Start(int, const AudioClip&, bool) override {}
    void Stop(int) override {}
    void SetHeld(int, bool) override {}
    void SetGain(int, float) override {}
    void SetPitch(int, float) override {}
    void SetPosition(int, const glm::vec3&, float, float) override {}
    void SetMasterGain(float) override {}

private:
    int _voices;
};

} // namespace Engine
