/*
 * Finds clips by name and remembers both outcomes: a loaded clip stays in _clips, and without
 * strict a name with no file goes into _missing. Either way a later Get answers without touching
 * the disk. ReportMissing uses _reported to mark how much of _missing has been logged.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/app/DataError.h"
#include "engine/app/Log.h"

#include <algorithm>

namespace Engine {

AudioClipLibrary::AudioClipLibrary(std::filesystem::path folder, bool strict)
    : _folder(std::move(folder)), _strict(strict) {}

const AudioClip* AudioClipLibrary::Get(const std::string& clipName, const std::string& settingsFile,
                                       const std::string& keyPath) {
    if (auto found = _clips.find(clipName); found != _clips.end()) return found->second.get();
    if (std::find(_missing.begin(), _missing.end(), clipName) != _missing.end()) return nullptr;
    // Names are plain file names: nothing from designer data reaches outside the folder.
    if (clipName.empty() || clipName.find_first_of("/\\") != std::string::npos || clipName[0] == '.')
        throw DataError(settingsFile, keyPath, clipName,
                        "a clip name is a file name without folder or extension");
    for (const char* ext : {".ogg", ".wav"}) {
        const std::filesystem::path file = _folder / (clipName + ext);
        // With the error code, a path that cannot be examined counts as not there instead of
        // throwing a filesystem error.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto clip = std::make_unique<AudioClip>(AudioClip::Load(file));
        clip->Name = clipName;
        // The clip lives in its own allocation, so this pointer stays good while the map grows.
        const AudioClip* result = clip.get();
        _clips.emplace(clipName, std::move(clip));
        return result;
    }
    if (_strict)
        throw DataError(settingsFile, keyPath, clipName,
                        "no clip " + clipName + ".ogg or " + clipName + ".wav in " + _folder.string());
    _missing.push_back(clipName);
    return nullptr;
}

void AudioClipLibrary::ReportMissing() {
    if (_missing.size() == _reported) return;
    std::string names;
    // Starts at the first name not yet logged: with 2 reported and 5 missing, only the last 3 are
    // named.
    for (std::size_t i = _reported; i < _missing.size(); ++i)
        names += (names.empty() ? "" : ", ") + _missing[i];
    Log::Warn("audio: {} clip(s) missing in {}, their sounds play silence: {}", _missing.size() - _reported,
              _folder.string(), names);
    _reported = _missing.size();
}

std::vector<const AudioClip*> AudioClipLibrary::Loaded() const {
    std::vector<const AudioClip*> out;
    for (const auto& [name, clip] : _clips)
        out.push_back(clip.get());
    return out;
}

} // namespace Engine
