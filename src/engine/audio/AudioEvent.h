#pragma once
// A sound as designers describe it: the clips it picks from (in turn), a delay
// before it sounds, a fade-out when stopped, looping, a priority for when voices
// run out, how far it is placed in the world (spatial blend 0 = flat at the
// listener, 1 = at its position), and the mixer group whose volume it follows.
#include <string>
#include <vector>

namespace Engine {

struct AudioClip;

enum class MixerGroup : int { Master = 0, Sfx = 1, Music = 2, Count = 3 };

struct AudioEvent {
    // The event's name in its settings file, for messages.
    std::string Name;
    // Loaded clips; an event whose clips are all missing plays silence.
    std::vector<const AudioClip*> Clips;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    // Seconds before the sound starts (on the player's clock).
    float Delay = 0.0f;
    // Seconds a stop takes to fade to silence; 0 stops at once.
    float FadeOut = 0.0f;
    bool Loop = false;
    // When every voice is busy, a sound takes the voice of the quietest-ranked one
    // below its own priority; equal or higher priorities are never cut.
    int Priority = 128;
    float SpatialBlend = 0.0f;
    // Full volume up to MinDistance from the listener, silent from MaxDistance.
    float MinDistance = 40.0f;
    float MaxDistance = 160.0f;
    MixerGroup Group = MixerGroup::Sfx;
    // Which clip plays next: several clips take turns.
    mutable unsigned ClipTurn = 0;
};

} // namespace Engine
