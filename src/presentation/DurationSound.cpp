/*
 * Each later call first checks that the player still has the play id taken in Bind and is
 * sounding, so a late call does nothing.
 */
#include "presentation/DurationSound.h"

#include "engine/audio/AudioObject.h"

namespace Presentation {

void DurationSound::Bind(Engine::AudioObject& player) {
    _player = &player;
    _playId = player.PlayId();
}

bool DurationSound::IsBound() const {
    return _player && _player->PlayId() == _playId && _player->IsPlaying();
}

void DurationSound::SetPlayDuration(float seconds) {
    if (IsBound()) _player->StopAfter(seconds);
}

void DurationSound::DetachAndDecommissionDelayed() {
    if (IsBound()) {
        _player->Detach();
        _player->FadeOutAndStop();
    }
    // Dropped in either case, so a repeated call does nothing.
    _player = nullptr;
}

} // namespace Presentation
