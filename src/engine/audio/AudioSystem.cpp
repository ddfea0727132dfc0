/*
 * Owns the output device and one player per device voice, and decides which player gets a sound.
 * PoolPlay picks a clip, takes a player and arms it; nothing sounds until Update steps the
 * players, and each step ends in Push if the sound goes on. Push turns event, group volume, fades
 * and listener into voice settings and sends only those that changed. Reserved players are left
 * out of the pool but are stepped like the others.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : _device(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    _players.resize(static_cast<std::size_t>(_device->VoiceCount()));
    for (std::size_t i = 0; i < _players.size(); ++i) {
        _players[i]._system = this;
        _players[i]._voice = static_cast<int>(i);
    }
    // The first system alive becomes the current one; later ones do not replace it.
    if (!s_current) s_current = this;
}

AudioSystem::~AudioSystem() {
    // Runs before the members are destroyed, since Stop still needs the device.
    for (AudioObject& p : _players)
        p.Stop();
    if (s_current == this) s_current = nullptr;
}

const AudioClip* AudioSystem::NextClip(const AudioEvent& event) {
    if (event.Clips.empty()) return nullptr;
    // The turn lives in the event, so all players share one rotation: with 3 clips, turns 0, 1, 2,
    // 3 pick clips 0, 1, 2, 0.
    const AudioClip* clip = event.Clips[event.ClipTurn % event.Clips.size()];
    ++event.ClipTurn;
    return clip;
}

AudioObject* AudioSystem::Take(const AudioEvent& event, const AudioClip* clip) {
    // A voice keeps the clip it was first given: one that holds the clip starts it without
    // rebinding (which costs the output an allocation), then one that never played; a voice
    // of another clip only when neither is free.
    AudioObject* unbound = nullptr;
    AudioObject* other = nullptr;
    for (AudioObject& p : _players) {
        if (p._reserved || !p.IsAvailable()) continue;
        if (p._lastClip == clip) return &p;
        if (!p._lastClip && !unbound) unbound = &p;
        if (!other) other = &p;
    }
    if (unbound) return unbound;
    if (other) return other;
    // No pool player is idle at this point, so a busy one must give way. The lowest priority is
    // chosen, the first in order on a tie, and only if it is below the new one: a new 128 cuts a
    // 100 but not another 128, and then the new sound is dropped.
    AudioObject* weakest = nullptr;
    for (AudioObject& p : _players)
        if (!p._reserved && p._event && (!weakest || p._event->Priority < weakest->_event->Priority))
            weakest = &p;
    if (!weakest || weakest->_event->Priority >= event.Priority) return nullptr;
    weakest->Stop();
    return weakest;
}

AudioObject* AudioSystem::PoolPlay(const AudioEvent& event, Transform& parent, bool ignoreTimeScale) {
    AudioObject* p = PoolPlay(event, parent.Position(), ignoreTimeScale);
    if (p) p->AttachTo(parent);
    return p;
}

AudioObject* AudioSystem::PoolPlay(const AudioEvent& event, const glm::vec3& position, bool ignoreTimeScale) {
    // While paused, a one-shot sound is refused rather than queued up to burst out on resume. A
    // loop is let in, because it can be held and go on later.
    if (event.Clips.empty() || (_paused && !ignoreTimeScale && !event.Loop)) return nullptr;
    const AudioClip* clip = NextClip(event);
    AudioObject* p = Take(event, clip);
    if (!p) return nullptr;
    p->_pitchModifier = 0.0f;
    p->IgnoreTimeScale = ignoreTimeScale;
    p->Begin(event, clip);
    // Comes after Begin and also detaches, so a player taken over from another sound does not
    // follow the old parent.
    p->SetPosition(position);
    return p;
}

void AudioSystem::SetupAndPlay(AudioObject& player, const AudioEvent& event) {
    if (event.Clips.empty() || (_paused && !player.IgnoreTimeScale && !event.Loop)) return;
    player._pitchModifier = 0.0f;
    player.Begin(event, NextClip(event));
}

void AudioSystem::BindVoices(const std::vector<const AudioClip*>& clips) {
    std::size_t next = 0;
    for (AudioObject& p : _players) {
        if (clips.empty()) return;
        if (p._reserved || !p.IsAvailable() || p._lastClip) continue;
        // Clips are dealt out in turn over the voices that have none: A and B over five voices
        // give A, B, A, B, A. Recording the clip in _lastClip lets Take find the voice by its
        // clip.
        const AudioClip* clip = clips[next++ % clips.size()];
        _device->Bind(p._voice, *clip);
        p._lastClip = clip;
    }
}

AudioObject* AudioSystem::Reserve(const AudioEvent* plays) {
    // From the back, so the pool's own players stay at the front; best one that holds the
    // event's clip already, then one that never played.
    const AudioClip* clip = plays && !plays->Clips.empty() ? plays->Clips.front() : nullptr;
    AudioObject* unbound = nullptr;
    AudioObject* other = nullptr;
    for (auto it = _players.rbegin(); it != _players.rend(); ++it) {
        if (it->_reserved || !it->IsAvailable()) continue;
        // A voice that already holds the clip wins over an unbound one found earlier, and the
        // search can end.
        if (clip && it->_lastClip == clip) {
            unbound = &*it;
            break;
        }
        if (!it->_lastClip && !unbound) unbound = &*it;
        if (!other) other = &*it;
    }
    AudioObject* p = unbound ? unbound : other;
    // Unlike Take, this never cuts a playing sound: with no idle player the caller gets nullptr.
    if (!p) return nullptr;
    p->_reserved = true;
    p->_pitchModifier = 0.0f;
    return p;
}

void AudioSystem::Release(AudioObject& player) {
    player.Stop();
    player._reserved = false;
    player._pitchModifier = 0.0f;
    player.IgnoreTimeScale = false;
}

void AudioSystem::SetListener(Transform* listener) {
    // Clearing the listener only ends the following; its last position and rotation stay in use.
    if (!listener) {
        _listenerScene = nullptr;
        _listener = {};
        return;
    }
    _listenerScene = &listener->Object().GetScene();
    _listener = listener->Object().Id();
    _listenerPosition = listener->Position();
    _listenerRotation = listener->Rotation();
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
}

void AudioSystem::SetMuted(bool muted) {
    // Muting acts through the master gain in Update, so the players' clocks run on and sounds
    // still end on time.
    _muted = muted;
}

void AudioSystem::SetGroupVolume(MixerGroup group, float volume) {
    _groupVolume[static_cast<int>(group)] = std::max(0.0f, volume);
}

void AudioSystem::StopAll() {
    for (AudioObject& p : _players)
        if (!p._reserved) p.Stop();
}

int AudioSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(_players.begin(), _players.end(), [](const AudioObject& p) { return p.IsPlaying(); }));
}

glm::vec3 AudioSystem::ListenerRelative(const glm::vec3& world) const {
    const glm::vec3 d = world - _listenerPosition;
    const glm::vec3 right = _listenerRotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = _listenerRotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = _listenerRotation * glm::vec3(0, 0, 1);
    // The device's frame: x right, y up, -z ahead.
    return {glm::dot(d, right), glm::dot(d, up), -glm::dot(d, forward)};
}

void AudioSystem::Push(AudioObject& p, float scale) {
    const AudioEvent& e = *p._event;
    const bool held = scale <= 0.0f;
    if (held != p._held) {
        _device->SetHeld(p._voice, held);
        p._held = held;
    }
    float fade = 1.0f;
    if (p._state == AudioObject::State::Fading && p._fadeTime > 0.0f)
        fade = std::clamp(p._fadeLeft / p._fadeTime, 0.0f, 1.0f);
    // The fades multiply, so a sound told to stop while still rising goes down from its current
    // level without a jump.
    if (p._fadeInLeft > 0.0f && p._fadeInTime > 0.0f) fade *= 1.0f - p._fadeInLeft / p._fadeInTime;
    // Volume 0.8, group volume 0.5 and a half-finished fade give 0.8 * 0.5 * 0.5 = 0.2.
    const float gain = e.Volume * _groupVolume[static_cast<int>(e.Group)] * fade;
    if (gain != p._sentGain) {
        _device->SetGain(p._voice, gain);
        p._sentGain = gain;
    }
    // A held sound has scale 0, which would make the pitch 0, so the voice keeps its last pitch.
    // Otherwise the time scale changes the pitch too: 1.2 at scale 0.5 plays at 0.6.
    if (!held) {
        const float pitch = std::max(0.01f, p.Pitch()) * scale;
        if (pitch != p._sentPitch) {
            _device->SetPitch(p._voice, pitch);
            p._sentPitch = pitch;
        }
    }
    // The blend pulls the source toward the listener: at 0 it sits on the listener, and at 0.5 a
    // source 80 away is placed at 40, which is still full volume with the default MinDistance.
    const glm::vec3 relative = ListenerRelative(p._position) * std::clamp(e.SpatialBlend, 0.0f, 1.0f);
    if (relative != p._sentPosition) {
        _device->SetPosition(p._voice, relative, e.MinDistance, e.MaxDistance);
        p._sentPosition = relative;
    }
}

void AudioSystem::Update(float unscaledDelta) {
    // The listener is refreshed before the players step, because Push measures positions against
    // it. If it no longer resolves, the last known place is kept.
    if (_listenerScene)
        if (SceneObject* listener = _listenerScene->Resolve(_listener)) {
            _listenerPosition = listener->GetTransform().Position();
            _listenerRotation = listener->GetTransform().Rotation();
        }
    _device->BeginChanges();
    for (AudioObject& p : _players)
        p.Step(*this, unscaledDelta);
    const float master = _muted ? 0.0f : _groupVolume[static_cast<int>(MixerGroup::Master)];
    if (master != _sentMaster) {
        _device->SetMasterGain(master);
        _sentMaster = master;
    }
    _device->EndChanges();
    // Comes after EndChanges, so a renderer mixes this frame's time with this frame's settings.
    _device->Advance(unscaledDelta);
}

} // namespace Engine
