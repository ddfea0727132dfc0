#pragma once
// The sound layer's service: a fixed pool of AudioObject players (one per voice
// of the device), the listener that follows a transform (the camera), the mixer
// groups' volumes, mute and pause of all output. Update runs once per frame in
// the loop's audio phase; nothing in it allocates once the clips are uploaded.
//
// Pause holds every player that follows the time scale where it is (players
// that ignore it, the interface's, play on); a one-shot of that kind asked for
// while paused is dropped (it would otherwise burst out on resume), a loop starts
// held and sounds once play resumes. Mute silences all output.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEvent.h"
#include "engine/audio/AudioObject.h"
#include "engine/scene/ObjectId.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace Engine {

class Transform;
class Scene;

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system of the running application (the first one alive), or nullptr.
    static AudioSystem* Current() { return s_current; }

    // Takes a free player, plays the event there and returns it; nullptr when the
    // event has no clips, when every voice is busy with sounds of equal or higher
    // priority, or for a time-scaled one-shot while paused.
    AudioObject* PoolPlay(const AudioEvent& event, Transform& parent, bool ignoreTimeScale = false);
    AudioObject* PoolPlay(const AudioEvent& event, const glm::vec3& position, bool ignoreTimeScale = false);
    // Plays the event on a given player (it stops what it played; its pitch modifiers start from 0).
    void SetupAndPlay(AudioObject& player, const AudioEvent& event);
    // A player kept by its owner (an engine loop), preferably one whose voice holds the clip of
    // the event it will play; nullptr when all are taken.
    AudioObject* Reserve(const AudioEvent* plays = nullptr);
    void Release(AudioObject& player);

    // The listener follows this transform (nullptr: stays where it is).
    void SetListener(Transform* listener);
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }
    void SetGroupVolume(MixerGroup group, float volume);
    float GroupVolume(MixerGroup group) const { return _groupVolume[static_cast<int>(group)]; }
    // Stops every player that is not reserved (between scenes, in tests).
    void StopAll();

    // One frame of unscaled seconds: players advance, the device gets the changes and mixes.
    void Update(float unscaledDelta);
    // Makes a clip playable (load time).
    void Upload(const AudioClip& clip) { _device->Upload(clip); }
    // Spreads the clips over the idle voices in turn, so play rarely has to rebind a voice
    // (the output allocates when a voice changes clip). Load time, after Upload.
    void BindVoices(const std::vector<const AudioClip*>& clips);
    AudioDevice& Device() { return *_device; }
    // Ends a rendered output; false when its file could not be written.
    bool Finish() { return _device->Finish(); }

    const std::vector<AudioObject>& Players() const { return _players; }
    // Players playing now (waiting, sounding or fading).
    int ActiveCount() const;

private:
    friend class AudioObject;
    AudioObject* Take(const AudioEvent& event, const AudioClip* clip);
    const AudioClip* NextClip(const AudioEvent& event);
    void Push(AudioObject& player, float scale);
    glm::vec3 ListenerRelative(const glm::vec3& world) const;

    std::unique_ptr<AudioDevice> _device;
    std::vector<AudioObject> _players;
    std::array<float, static_cast<int>(MixerGroup::Count)> _groupVolume{1.0f, 1.0f, 1.0f};
    bool _paused = false;
    bool _muted = false;
    float _sentMaster = -1.0f;
    Scene* _listenerScene = nullptr;
    ObjectId _listener;
    glm::vec3 _listenerPosition{0.0f};
    glm::quat _listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};

    static inline AudioSystem* s_current = nullptr;
};

} // namespace Engine
