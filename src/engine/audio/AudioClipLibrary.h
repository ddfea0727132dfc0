#pragma once
// The clips of a folder, loaded on first request by name (<name>.ogg, else
// <name>.wav) and kept for the library's lifetime. A clip that is not there is,
// with Strict, a DataError naming the file that refers to it, the event and the
// clip; without it the clip plays silence and the library logs one warning
// listing every missing clip (ReportMissing).
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClipLibrary {
public:
    // Whether a missing clip is a load error, unless a library is told otherwise:
    // every clip an event names is generated and shipped (tools/sfxgen).
    static constexpr bool MissingClipsAreErrors = true;

    explicit AudioClipLibrary(std::filesystem::path folder, bool strict = MissingClipsAreErrors);

    // The clip for an event of a settings file; nullptr for a missing one when not strict.
    // Throws DataError for a clip that exists but cannot be read, and (strict) for a missing one.
    const AudioClip* Get(const std::string& clipName, const std::string& settingsFile,
                         const std::string& keyPath);
    // Logs one warning naming every clip found missing so far (once per new batch).
    void ReportMissing();

    const std::filesystem::path& Folder() const { return _folder; }
    bool Strict() const { return _strict; }
    const std::vector<std::string>& Missing() const { return _missing; }
    // Every clip loaded, for uploading to a device.
    std::vector<const AudioClip*> Loaded() const;

private:
    std::filesystem::path _folder;
    bool _strict;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
    std::vector<std::string> _missing;
    std::size_t _reported = 0;
};

} // namespace Engine
