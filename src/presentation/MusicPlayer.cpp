/*
 * Cross-fades between at most two reserved audio players as the hub reports the menu or a match.
 * Awake subscribes, each signal calls PlayScene, and PlayScene shifts the playing track into
 * _previous before it reserves a new one into _current. OnDestroy drops the subscriptions first
 * and then releases both players.
 */
#include "presentation/MusicPlayer.h"

#include "core/signals/Hub.h"
#include "engine/audio/AudioSystem.h"
#include "presentation/MusicSettings.h"

namespace Presentation {

Engine::AudioSystem* MusicPlayer::Audio() const {
    return _audio ? _audio : Engine::AudioSystem::Current();
}

void MusicPlayer::Awake() {
    Core::Hub::MainMenuEntered.Subscribe([this] { PlayScene(MenuScene); }).AddTo(_ltt);
    Core::Hub::GameStarted.Subscribe([this] { PlayScene(MatchScene); }).AddTo(_ltt);
}

void MusicPlayer::OnDestroy() {
    _ltt.Dispose();
    if (Engine::AudioSystem* audio = Audio()) {
        if (_current) audio->Release(*_current);
        if (_previous) audio->Release(*_previous);
    }
    _current = _previous = nullptr;
}

void MusicPlayer::PlayScene(const std::string& sceneId) {
    Engine::AudioSystem* audio = Audio();
    if (!audio || !_settings || sceneId == _scene) return;
    // Recorded before the track lookup, so a scene without a track still counts as the current one
    // and a repeated request for it returns above.
    _scene = sceneId;
    const float fade = _settings->TrackFadeoutTime;
    // The old track fades on the second player; a third change cuts the oldest.
    if (_previous) audio->Release(*_previous);
    _previous = _current;
    _current = nullptr;
    if (_previous) _previous->FadeOutAndStop(fade);
    const Engine::AudioEvent* track = _settings->GetAudioForCurrentScene(sceneId);
    if (!track) return;
    _current = audio->Reserve(track);
    if (!_current) return;
    _current->IgnoreTimeScale = true;
    audio->SetupAndPlay(*_current, *track);
    // With no old track, at the first scene or after a silent one, the new track starts without a
    // fade.
    if (_previous) _current->FadeIn(fade);
}

} // namespace Presentation
