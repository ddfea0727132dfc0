#pragma once
// Music per scene (assets/audio/music.json): the track of each scene id and how
// long the old track takes to fade when the scene changes.
#include "engine/audio/AudioEvent.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClipLibrary;
}

namespace Presentation {

struct MusicScene {
    std::string SceneId;
    Engine::AudioEvent MusicTrack;
};

class MusicSettings {
public:
    static constexpr const char* DefaultFile = "audio/music.json";

    float TrackFadeoutTime = 1.0f;
    std::vector<MusicScene> MusicSceneList;

    // Builds the lookup; the first entry of a scene id wins. Called after MusicSceneList is set.
    void OnEnable();
    // The scene's track, or nullptr.
    const Engine::AudioEvent* GetAudioForCurrentScene(const std::string& sceneId) const;

    // Throws DataError naming file, key path and value.
    static std::unique_ptr<MusicSettings> Load(const std::filesystem::path& file,
                                               Engine::AudioClipLibrary& clips);

private:
    std::map<std::string, const Engine::AudioEvent*, std::less<>> _sceneMusic;
};

} // namespace Presentation
