#pragma once
// The game's sound effects: hub signals mapped to one-shot sounds of the SFX
// settings, the sound switch (all output paused and muted while it is off, and
// a pause of the game pausing sound only while it is on), the shared time scale
// of the players (0 while a revive is offered or the match is over), and the
// pitch offsets of crops that share a gathering sound. Also the booster kinds'
// sound hooks and their whole-duration loops.
#include "boosters/BoosterBaseData.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "presentation/DurationSound.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace Engine {
class AudioObject;
class AudioSystem;
class Transform;
struct AudioEvent;
} // namespace Engine
namespace Progress {
class PlantData;
}

namespace Presentation {

class SFXSettings;

class SoundSystem : public Engine::Behaviour {
public:
    // Booster sounds handed out to boosters, which may hold them after the scene is gone.
    using DurationSoundPool = std::array<DurationSound, 32>;

    // ---- designer fields
    const SFXSettings* _sfxSettings = nullptr;
    // Where sounds without a place of their own are played (the game camera), and the listener.
    Engine::Transform* _cameraTrm = nullptr;
    // The players; AudioSystem::Current() when not set.
    Engine::AudioSystem* _audio = nullptr;
    // Kept by the owner of the players (one of its own when not set).
    DurationSoundPool* _durationSoundPool = nullptr;

    // The first sound system created, or nullptr.
    static SoundSystem* Instance() { return s_instance; }

    // Plays an event attached to parent (the camera when null); nullptr when nothing plays.
    Engine::AudioObject* PlaySFX(const Engine::AudioEvent& event, bool ignoreTimeScale,
                                 Engine::Transform* parent = nullptr);
    Engine::AudioObject* PlaySFX(const Engine::AudioEvent& event, const glm::vec3& position,
                                 bool ignoreTimeScale);
    void SfxOn(bool isOn);
    bool IsSfxOn() const { return _isSfxOn; }
    // Pitch offsets for the crops on the field: the first crop drawn of each gathering
    // sound keeps 0, each further one draws an offset from the settings' list.
    void AdjustSounds(const std::vector<const Progress::PlantData*>& plants);
    void ReRollPitchRnd();
    // The crop's pitch offset; 0 when it has none.
    static float GetPitchAdjustmentFor(const Progress::PlantData* plant);
    static const std::map<const Progress::PlantData*, float>& PitchAdjustments() {
        return s_pitchAdjustments;
    }

    // The hooks booster kinds play their sounds through (they call the instance of the moment,
    // so a copy may outlive this behaviour).
    const Boosters::BoosterBaseData::SoundHooks& BoosterHooks() const { return _boosterHooks; }

    // Tests only: forgets the instance and the pitch offsets.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::AudioSystem* Audio() const;
    void ApplyOutput(bool paused);
    void DrawPitchOffsets();
    Boosters::IDurationBoundSound* StartDurationSound(const std::string& name, Engine::Transform& at);

    Rx::CompositeDisposable _ltt;
    std::set<const Engine::AudioEvent*> _buffer;
    std::vector<const Progress::PlantData*> _plantRndBuffer;
    std::vector<float> _rndBuffer;
    bool _isSfxOn = true;
    bool _gamePaused = false;
    // A button's own relay and its screen's handler may both ask for the click: one per frame.
    std::uint64_t _lastClickFrame = ~std::uint64_t{0};
    Boosters::BoosterBaseData::SoundHooks _boosterHooks;
    DurationSoundPool& DurationSounds() {
        return _durationSoundPool ? *_durationSoundPool : _ownDurationSounds;
    }
    DurationSoundPool _ownDurationSounds;
    std::size_t _nextDurationSound = 0;

    static inline SoundSystem* s_instance = nullptr;
    static inline std::map<const Progress::PlantData*, float> s_pitchAdjustments;
};

} // namespace Presentation
