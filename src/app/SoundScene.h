#pragma once
// The sound of a run: the output (OpenAL Soft live, its null backend headless,
// or its loopback renderer writing --audio-wav), the clips and the sound and
// music settings of assets/audio, the haptics, and the scene's sound objects
// (the sound system, the music player, the user's gathering sound). The audio
// update runs in the loop's audio phase on the frame's unscaled time.
#include "boosters/BoosterBaseData.h"
#include "presentation/SoundSystem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class AppLoop;
class AudioClipLibrary;
class AudioSystem;
class Haptics;
class Scene;
class SceneObject;
class Transform;
struct AudioEvent;
} // namespace Engine
namespace Progress {
class GameContent;
}
namespace Harvesters {
class HarvesterMachine;
}
namespace Boosters {
class BoosterDataList;
}
namespace Presentation {
class SFXSettings;
class MusicSettings;
class SoundSystem;
class MusicPlayer;
class GatheringSound;
} // namespace Presentation

namespace App {

class SoundScene {
public:
    static constexpr const char* ClipsFolder = "audio/clips";

    struct Options {
        bool Headless = false;
        // Render the run's mix to this WAV file.
        std::optional<std::string> AudioWav;
        // Missing clips are load errors (default: AudioClipLibrary::MissingClipsAreErrors).
        std::optional<bool> StrictClips;
    };

    // Opens the output and loads the settings. Throws Engine::DataError for broken sound
    // data and CommandLineError when the --audio-wav file cannot be rendered to.
    SoundScene(Engine::AppLoop& loop, const std::filesystem::path& assetsDir,
               const Progress::GameContent& content, const Options& options);
    ~SoundScene();
    SoundScene(const SoundScene&) = delete;
    SoundScene& operator=(const SoundScene&) = delete;

    // The scene's sound objects; camera is the listener and where flat sounds play.
    void Build(Engine::Scene& scene, Engine::Transform* camera, Harvesters::HarvesterMachine* user,
               Boosters::BoosterDataList* boosters);
    // Ends the rendered mix; false (and the reason on standard error) when its file could not be written.
    bool Finish();

    const Engine::AudioEvent* EngineLoop() const;
    Engine::AudioSystem& Audio() { return *_audio; }
    Engine::Haptics& Haptics() { return *_haptics; }
    const Presentation::SFXSettings& Sfx() const { return *_sfx; }
    Presentation::SoundSystem* Sounds() const { return _soundSystem; }
    Presentation::MusicPlayer* Music() const { return _music; }

private:
    Engine::AppLoop& _loop;
    std::optional<std::string> _wav;
    std::unique_ptr<Engine::AudioClipLibrary> _clips;
    std::unique_ptr<Engine::AudioSystem> _audio;
    std::unique_ptr<Engine::Haptics> _haptics;
    std::unique_ptr<Presentation::SFXSettings> _sfx;
    std::unique_ptr<Presentation::MusicSettings> _musicSettings;
    std::unique_ptr<Presentation::GatheringSound> _gathering;
    std::vector<std::string> _gatherSounds;
    // Outlive the scene: boosters hold them until they are decommissioned.
    Presentation::SoundSystem::DurationSoundPool _durationSounds;
    Boosters::BoosterBaseData::SoundHooks _boosterHooks;
    Presentation::SoundSystem* _soundSystem = nullptr;
    Presentation::MusicPlayer* _music = nullptr;
    std::uint64_t _handler = 0;
    bool _finished = false;
};

} // namespace App
