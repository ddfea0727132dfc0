#pragma once
// One pooled sound player (one device voice). It runs on its own clock: the
// frame's unscaled time times the shared TimeScale (unless IgnoreTimeScale),
// so a game that freezes its sounds sets TimeScale to 0 and they hold where they
// are. Whether it is still playing is decided by that clock and the clip's
// length, never by asking the device, so runs stay the same with any output.
#include "engine/audio/AudioEvent.h"
#include "engine/scene/ObjectId.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine {

class AudioSystem;
class Transform;
class Scene;

class AudioObject {
public:
    // Shared by every player that does not ignore it: 1 normal, 0 holds them.
    static inline float TimeScale = 1.0f;
    // Plays on unscaled time whatever TimeScale is.
    bool IgnoreTimeScale = false;

    // Not playing and not waiting for its delay.
    bool IsAvailable() const { return _state == State::Idle; }
    // Waiting for its delay, playing or fading.
    bool IsPlaying() const { return _state != State::Idle; }
    // Stops at once.
    void Stop();
    // Fades out over the event's fade-out (at once when it has none), then stops.
    void FadeOutAndStop();
    // The same over seconds of its own.
    void FadeOutAndStop(float seconds);
    // Rises from silence to full volume over seconds from now (a cross-fade's new track).
    void FadeIn(float seconds);
    // Changes with every play: a holder of the player checks it is still its own sound.
    std::uint32_t PlayId() const { return _playId; }
    // Plays on for seconds from now, the last FadeOut of them fading; negative: no limit.
    void StopAfter(float seconds);
    // Adds delta to its pitch (negative deltas take it back).
    void AddPitchModifier(float delta) { _pitchModifier += delta; }
    // The event's pitch plus the modifiers (before TimeScale).
    float Pitch() const;
    float PitchModifier() const { return _pitchModifier; }

    // Follows a transform (its world position) until detached or played anew.
    void AttachTo(Transform& parent);
    // Keeps its current position and stops following.
    void Detach();
    void SetPosition(const glm::vec3& position);
    const glm::vec3& Position() const { return _position; }

    const AudioEvent* Event() const { return _event; }
    // Held by TimeScale 0 or the paused output.
    bool IsHeld() const { return _held; }
    // Seconds of the clip played (wrapping for loops).
    double Playhead() const { return _playhead; }
    // Gain last given to its voice (volume, group volume and fade; 0 while waiting).
    float CurrentGain() const { return _sentGain; }
    int Voice() const { return _voice; }
    // Kept by an owner for itself: the pool never hands it out.
    bool IsReserved() const { return _reserved; }

private:
    friend class AudioSystem;
    enum class State : unsigned char { Idle, Delayed, Playing, Fading };

    void Begin(const AudioEvent& event, const AudioClip* clip);
    // Advances by the frame; returns true when it finished this frame.
    bool Step(AudioSystem& system, float unscaledDelta);
    void Finish();

    AudioSystem* _system = nullptr;
    int _voice = -1;
    bool _reserved = false;
    State _state = State::Idle;
    const AudioEvent* _event = nullptr;
    const AudioClip* _clip = nullptr;
    const AudioClip* _lastClip = nullptr; // the voice keeps it bound
    float _delayLeft = 0.0f;
    double _playhead = 0.0;
    float _stopAfter = -1.0f;
    float _fadeLeft = 0.0f;
    float _fadeTime = 0.0f;
    float _fadeInLeft = 0.0f;
    float _fadeInTime = 0.0f;
    std::uint32_t _playId = 0;
    float _pitchModifier = 0.0f;
    bool _held = false;
    bool _started = false; // the voice was started for the current play
    // Following.
    Scene* _parentScene = nullptr;
    ObjectId _parent;
    glm::vec3 _position{0.0f};
    // Last values given to the voice, so unchanged ones are not sent again.
    float _sentGain = -1.0f;
    float _sentPitch = -1.0f;
    glm::vec3 _sentPosition{1e30f};
};

} // namespace Engine
