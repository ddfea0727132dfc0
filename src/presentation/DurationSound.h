#pragma once
// A booster's sound that lasts as long as the booster: a pooled player that
// follows the booster's effect anchor, plays for the booster's duration and then
// fades out, or fades as soon as the booster ends early. It holds the player by
// its play id, so a player the pool has given to another sound is left alone.
#include "boosters/IDurationBoundSound.h"

#include <cstdint>

namespace Engine {
class AudioObject;
}

namespace Presentation {

class DurationSound : public Boosters::IDurationBoundSound {
public:
    // Takes over a player that has just started its sound.
    void Bind(Engine::AudioObject& player);
    // Whether it still holds a sounding player.
    bool IsBound() const;

    void SetPlayDuration(float seconds) override;
    void DetachAndDecommissionDelayed() override;

private:
    Engine::AudioObject* _player = nullptr;
    std::uint32_t _playId = 0;
};

} // namespace Presentation
