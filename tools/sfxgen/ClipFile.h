#pragma once
// Ogg Vorbis clip files through libsndfile (the generator only; the game decodes
// with stb_vorbis). Each file carries a stamp in its Vorbis comment: a hash of
// the recipe's canonical JSON and of the synthesiser's version. The up-to-date
// check compares stamps, because Vorbis output is not guaranteed to be the same
// bytes on another machine or library version, while a recipe's text is exact.
#include "Recipe.h"
#include "Renderer.h"

#include <string>

namespace SfxGen {

// Raise whenever a change to the synthesiser changes what an unchanged recipe sounds like.
inline constexpr int kSynthVersion = 2;

// "sfxgen/<version>/<16 hex digits>" for a recipe.
std::string StampOf(const Recipe& recipe);

// Writes clip to path (through a temporary file renamed over it). The Ogg stream
// serial number, which libsndfile draws at random, is set from the stamp so the
// same recipe gives the same bytes on the same machine.
void WriteClip(const std::string& path, const Clip& clip, double quality, const std::string& title,
               const std::string& stamp);

struct StoredClip {
    Clip clip;
    std::string stamp;
    std::string title;
};

// Reads a clip file back; throws std::runtime_error naming the file when it cannot.
StoredClip ReadClip(const std::string& path);

// Rewrites every page of an Ogg stream to carry serial (and fixes its checksum).
// Returns false when the bytes are not a well-formed sequence of Ogg pages.
bool SetOggSerial(std::string& bytes, std::uint32_t serial);

} // namespace SfxGen
