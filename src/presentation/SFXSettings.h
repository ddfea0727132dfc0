#pragma once
// The game's sound events (assets/audio/sfx.json): one event per game moment,
// the pitch offsets crops that share a gathering sound are spread over, the
// harvesters' engine loop, and the named events other data refers to (plants'
// gatherSound, boosters' wholeDurationSFX).
#include "engine/audio/AudioEvent.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClipLibrary;
}
namespace Progress {
class PlantData;
}

namespace Presentation {

class SFXSettings {
public:
    static constexpr const char* DefaultFile = "audio/sfx.json";

    Engine::AudioEvent _buttonClick;
    Engine::AudioEvent _harvesterExplosion;
    Engine::AudioEvent _plantFliedSFX;
    Engine::AudioEvent _playLevelUp;
    Engine::AudioEvent _gameOverPopup;
    Engine::AudioEvent _unlockedLevel;
    Engine::AudioEvent _sheafCollected;
    Engine::AudioEvent _harvesterFell;
    Engine::AudioEvent _giftOpen;
    Engine::AudioEvent _boosterSpawned;
    Engine::AudioEvent _boosterPickedUp;
    std::vector<float> _pitchAdjustments{-0.2f, -0.1f, 0.0f, 0.1f, 0.2f};
    // Each harvester's engine loop.
    Engine::AudioEvent _engineSound;
    // Events by name, for the names in other designer files.
    std::map<std::string, Engine::AudioEvent, std::less<>> _events;

    const Engine::AudioEvent& ButtonClick() const { return _buttonClick; }
    const Engine::AudioEvent& HarvesterExplosion() const { return _harvesterExplosion; }
    const Engine::AudioEvent& PlantFliedSFX() const { return _plantFliedSFX; }
    const Engine::AudioEvent& PlayLevelUp() const { return _playLevelUp; }
    const Engine::AudioEvent& GameOverPopup() const { return _gameOverPopup; }
    const Engine::AudioEvent& UnlockedLevel() const { return _unlockedLevel; }
    const Engine::AudioEvent& SheafCollected() const { return _sheafCollected; }
    const Engine::AudioEvent& HarvesterFell() const { return _harvesterFell; }
    const Engine::AudioEvent& GiftOpen() const { return _giftOpen; }
    const Engine::AudioEvent& BoosterSpawned() const { return _boosterSpawned; }
    const Engine::AudioEvent& BoosterPickedUp() const { return _boosterPickedUp; }
    const std::vector<float>& PitchAdjustments() const { return _pitchAdjustments; }
    const Engine::AudioEvent& EngineSound() const { return _engineSound; }
    // A named event, or nullptr.
    const Engine::AudioEvent* FindEvent(std::string_view name) const;

    // Reads the file with its clips from the library. The plants' gatherSound names must
    // be events of the file (checked against plantsFile, keyed plants[i].gatherSound).
    // Throws DataError naming file, key path and value.
    static std::unique_ptr<SFXSettings> Load(const std::filesystem::path& file,
                                             Engine::AudioClipLibrary& clips,
                                             const std::deque<Progress::PlantData>& plants,
                                             const std::string& plantsFile);
};

} // namespace Presentation
