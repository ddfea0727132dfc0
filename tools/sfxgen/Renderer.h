#pragma once
// Renders a recipe into samples: every note through its oscillators, filter,
// saturation and envelope, mixed and panned, then the echo and the room, the
// loop seam (fold or crossfade) and the gain that puts the peak at the recipe's
// level.
#include "Recipe.h"

#include <string>
#include <vector>

namespace SfxGen {

// Interleaved samples at kSampleRate.
struct Clip {
    int channels = 1;
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float At(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

Clip Render(const Recipe& recipe);

// Largest absolute sample over all channels.
double Peak(const Clip& clip);

// A loop must not jump where its end meets its start: the step across the seam
// may be at most three times the usual (95th percentile) step near it, plus a
// floor for near-silence.
// Returns an empty string for a clean seam, otherwise what is wrong.
std::string CheckLoopSeam(const Clip& clip, double floor = 0.002);

// Compares two renderings of the same clip (the generator's and the decoded
// file) by their loudness over time, which lossy coding keeps: empty when every
// 50 ms block agrees within toleranceDb, otherwise where they part.
std::string CompareLoudness(const Clip& expected, const Clip& actual, double toleranceDb);

} // namespace SfxGen
