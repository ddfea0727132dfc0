/*
 * Plays short rumbles through SDL and counts the requests. The constructor searches for a usable
 * device once, Play looks up strength and length for a kind in two switch tables, and the
 * destructor releases only what the constructor managed to set up.
 */
#include "engine/services/Haptics.h"

#include <SDL.h>

#include <numeric>

namespace Engine {

Haptics::Haptics(bool openDevice) {
    // A second instance leaves s_current alone, and does not take it over when the first is
    // destroyed.
    if (!s_current) s_current = this;
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    _initialised = true;
    for (int i = 0; i < SDL_NumHaptics() && !_device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // A device that opens but cannot rumble is closed and the search goes on, so _device only
        // ever holds a handle that is ready for SDL_HapticRumblePlay.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            _device = h;
        else
            SDL_HapticClose(h);
    }
}

Haptics::~Haptics() {
    if (_device) SDL_HapticClose(static_cast<SDL_Haptic*>(_device));
    if (_initialised) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (s_current == this) s_current = nullptr;
}

float Haptics::Strength(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return 0.2f;
    case HapticKind::Success:
        return 0.5f;
    case HapticKind::Warning:
        return 0.7f;
    case HapticKind::LightImpact:
        return 0.3f;
    case HapticKind::MediumImpact:
        return 0.6f;
    case HapticKind::HeavyImpact:
        return 1.0f;
    default:
        return 0.0f;
    }
}

std::uint32_t Haptics::Milliseconds(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return 15;
    case HapticKind::Success:
        return 60;
    case HapticKind::Warning:
        return 120;
    case HapticKind::LightImpact:
        return 25;
    case HapticKind::MediumImpact:
        return 40;
    case HapticKind::HeavyImpact:
        return 60;
    default:
        return 0;
    }
}

void Haptics::Play(HapticKind kind) {
    // Count and values outside the enum would index past the end of _played.
    if (kind < HapticKind::Selection || kind >= HapticKind::Count) return;
    ++_played[static_cast<int>(kind)];
    if (_device) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(_device), Strength(kind), Milliseconds(kind));
}

std::uint32_t Haptics::PlayedTotal() const {
    return std::accumulate(_played.begin(), _played.end(), 0u);
}

} // namespace Engine
