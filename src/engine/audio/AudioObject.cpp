/*
 * Takes one player from Idle through an optional Delayed state to Playing and perhaps Fading, then
 * back to Idle. Begin only arms a play; Step, run by AudioSystem::Update each frame, waits out the
 * delay, starts the voice and moves the playhead. Each ending passes through Finish, which makes
 * the player available to the pool again.
 */
#include "engine/audio/AudioObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

void AudioObject::Stop() {
    if (_state == State::Idle) return;
    // A sound still waiting for its delay never reached the voice, so there is nothing to stop on
    // the device.
    if (_started && _system) _system->Device().Stop(_voice);
    Finish();
}

void AudioObject::FadeOutAndStop() {
    FadeOutAndStop(_event ? _event->FadeOut : 0.0f);
}

void AudioObject::FadeOutAndStop(float seconds) {
    if (_state == State::Idle || _state == State::Fading) return;
    if (_state == State::Delayed || seconds <= 0.0f) {
        Stop();
        return;
    }
    _state = State::Fading;
    _fadeLeft = seconds;
    _fadeTime = seconds;
}

void AudioObject::FadeIn(float seconds) {
    _fadeInTime = std::max(0.0f, seconds);
    _fadeInLeft = _fadeInTime;
}

void AudioObject::StopAfter(float seconds) {
    if (_state == State::Idle) return;
    if (seconds < 0.0f) {
        _stopAfter = -1.0f;
        return;
    }
    const float fade = _event ? _event->FadeOut : 0.0f;
    // The fade belongs to the play time: 2 seconds with a 0.5 second fade-out start fading after
    // 1.5. The result is kept at 0 or above because a negative value means no limit.
    _stopAfter = std::max(0.0f, seconds - fade);
    if (_state == State::Fading) {
        // A new, longer play time brings it back from a fade.
        _state = State::Playing;
        _fadeLeft = 0.0f;
    }
}

float AudioObject::Pitch() const {
    return (_event ? _event->Pitch : 1.0f) + _pitchModifier;
}

void AudioObject::AttachTo(Transform& parent) {
    // The scene and id are kept instead of a pointer, so Step can look the parent up each frame.
    // If it no longer resolves, the sound stays at the last position.
    _parentScene = &parent.Object().GetScene();
    _parent = parent.Object().Id();
    _position = parent.Position();
}

void AudioObject::Detach() {
    _parentScene = nullptr;
    _parent = {};
}

void AudioObject::SetPosition(const glm::vec3& position) {
    Detach();
    _position = position;
}

void AudioObject::Begin(const AudioEvent& event, const AudioClip* clip) {
    if (_started && _state != State::Idle && _system) _system->Device().Stop(_voice);
    _event = &event;
    _clip = clip;
    _state = event.Delay > 0.0f ? State::Delayed : State::Playing;
    _delayLeft = event.Delay;
    _playhead = 0.0;
    _stopAfter = -1.0f;
    _fadeLeft = 0.0f;
    // A fade-in is cleared with the rest, so FadeIn must be called after the play has begun.
    _fadeInLeft = 0.0f;
    _started = false;
    _held = false;
    ++_playId;
    // These values differ from normal ones, so the first Push sends gain, pitch and position
    // afresh.
    _sentGain = -1.0f;
    _sentPitch = -1.0f;
    _sentPosition = glm::vec3(1e30f);
}

void AudioObject::Finish() {
    _state = State::Idle;
    _started = false;
    _held = false;
    _stopAfter = -1.0f;
    _sentGain = 0.0f;
    Detach();
}

bool AudioObject::Step(AudioSystem& system, float unscaledDelta) {
    if (_state == State::Idle) return false;
    const float scale = IgnoreTimeScale ? 1.0f : (system.Paused() ? 0.0f : TimeScale);
    float step = unscaledDelta * scale;
    if (_parentScene)
        if (SceneObject* parent = _parentScene->Resolve(_parent))
            _position = parent->GetTransform().Position();

    if (_state == State::Delayed) {
        _delayLeft -= step;
        if (_delayLeft > 0.0f) return false;
        // The part of the frame after the delay counts as played.
        step = -_delayLeft;
        _state = State::Playing;
    }
    if (!_started) {
        _started = true;
        _lastClip = _clip;
        if (_clip) system.Device().Start(_voice, *_clip, _event->Loop);
        _held = false;
    }
    const float pitch = std::max(0.01f, Pitch());
    const double length = _clip ? _clip->Duration() : 0.0;
    _playhead += static_cast<double>(step) * pitch;
    // A null or empty clip has length 0, so even a looping event takes the second branch and
    // finishes on its first step.
    if (_event->Loop && length > 0.0) {
        while (_playhead >= length)
            _playhead -= length;
    } else if (_playhead >= length) {
        system.Device().Stop(_voice);
        Finish();
        return true;
    }
    if (_stopAfter >= 0.0f && _state == State::Playing) {
        _stopAfter -= step;
        if (_stopAfter <= 0.0f) {
            _stopAfter = -1.0f;
            FadeOutAndStop();
            // Without a fade-out the call above has already finished the player, and Push must not
            // send values to its stopped voice.
            if (_state == State::Idle) return true;
        }
    }
    if (_fadeInLeft > 0.0f) _fadeInLeft = std::max(0.0f, _fadeInLeft - step);
    if (_state == State::Fading) {
        _fadeLeft -= step;
        if (_fadeLeft <= 0.0f) {
            system.Device().Stop(_voice);
            Finish();
            return true;
        }
    }
    system.Push(*this, scale);
    return false;
}

} // namespace Engine
