/*
 * Turns hub signals into sounds and keeps the output state, the players' time scale and the crops'
 * pitch offsets in step with the game. Awake subscribes and builds the booster hooks, Start
 * applies the listener and the saved switch, and the sound handlers end in one of the PlaySFX
 * overloads, which play through the pool of Audio(). The booster hooks look up the static instance
 * instead of capturing this. The pitch offsets are static too, so they can be read without an
 * instance.
 */
#include "presentation/SoundSystem.h"

#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/audio/AudioObject.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "presentation/EngineSound.h"
#include "presentation/SFXSettings.h"
#include "progress/GameData.h"
#include "progress/PlantData.h"

namespace Presentation {

using Core::Hub;
using Engine::AudioObject;

// Static members outlive a single sound system, so without this one test's state would reach the
// next.
void SoundSystem::ResetForTests() {
    s_instance = nullptr;
    s_pitchAdjustments.clear();
}

Engine::AudioSystem* SoundSystem::Audio() const {
    return _audio ? _audio : Engine::AudioSystem::Current();
}

void SoundSystem::Awake() {
    // The first system keeps the place; a later one still subscribes to the signals but is not the
    // one Instance() returns.
    if (!s_instance) s_instance = this;
    // Makes a handler that ignores whatever the signal passes, so signals with different payloads
    // can share it. The value is captured by copy because the parameter is gone when the signal
    // fires.
    const auto timeScale = [](float value) { return [value](auto&&...) { AudioObject::TimeScale = value; }; };
    Hub::GameStarted.Subscribe(timeScale(1.0f)).AddTo(_ltt);
    Hub::GameplayEntered.Subscribe([](Core::GameState) { AudioObject::TimeScale = 1.0f; }).AddTo(_ltt);
    Hub::ReviveCancelled.Subscribe(timeScale(1.0f)).AddTo(_ltt);
    _ltt.Add(Hub::ReviveEntered.Subscribe([](Rx::Unit) { AudioObject::TimeScale = 0.0f; }));
    // In this class, the scale returns to 1 only through GameStarted, GameplayEntered or
    // ReviveCancelled.
    Hub::GameOver.Subscribe([](const Core::GameOverData&) { AudioObject::TimeScale = 0.0f; }).AddTo(_ltt);

    Hub::SFXMuteStateChanged.Subscribe([this](bool on) { SfxOn(on); }).AddTo(_ltt);
    // The pause is remembered even while the switch is off, so that SfxOn can take it into account
    // later. The output is left alone in that case because it is already paused.
    _ltt.Add(Hub::PauseStateChanged.Subscribe([this](bool paused) {
        _gamePaused = paused;
        if (_isSfxOn) ApplyOutput(paused);
    }));

    Hub::PlayBtnClick
        .Subscribe([this] {
            const Engine::AppLoop* loop = Engine::AppLoop::Current();
            // Without a loop there is no frame number, so one that differs from the last is made
            // up and the click counts. The initial value is the largest 64-bit number; adding 1
            // wraps to 0, which still differs.
            const std::uint64_t frame = loop ? loop->Time().FrameCount : _lastClickFrame + 1;
            if (frame == _lastClickFrame) return;
            _lastClickFrame = frame;
            if (_sfxSettings) PlaySFX(_sfxSettings->ButtonClick(), true);
        })
        .AddTo(_ltt);
    Hub::HarvesterExploded
        .Subscribe([this](Harvesters::HarvesterMachine* h) {
            // Only what the camera sees is heard.
            if (_sfxSettings && h && h->IsVisible())
                PlaySFX(_sfxSettings->HarvesterExplosion(), true, &h->MachineTransform());
        })
        .AddTo(_ltt);
    Hub::PlantFled
        .Subscribe([this] {
            if (_sfxSettings) PlaySFX(_sfxSettings->PlantFliedSFX(), true);
        })
        .AddTo(_ltt);
    Hub::PlayerLevelUp
        .Subscribe([this](Harvesters::HarvesterMachine* h) {
            // Other machines level up silently; the player's sound is attached to the machine and
            // obeys the time scale.
            if (_sfxSettings && h && h->IsPlayer())
                PlaySFX(_sfxSettings->PlayLevelUp(), false, &h->MachineTransform());
        })
        .AddTo(_ltt);
    Hub::GameOverPopupShown
        .Subscribe([this] {
            if (_sfxSettings) PlaySFX(_sfxSettings->GameOverPopup(), true);
        })
        .AddTo(_ltt);
    Hub::LevelUnlocked
        .Subscribe([this](const Progress::LevelData*) {
            if (_sfxSettings) PlaySFX(_sfxSettings->UnlockedLevel(), true);
        })
        .AddTo(_ltt);
    Hub::SpawnedPlants
        .Subscribe([this](const Core::HubPlantList* plants) {
            if (plants) AdjustSounds(*plants);
        })
        .AddTo(_ltt);
    Hub::SheafCollected
        .Subscribe([this](const Core::SheafCollectedData& d) {
            if (_sfxSettings && d.Machine && d.Machine->IsPlayer())
                PlaySFX(_sfxSettings->SheafCollected(), d.Position, false);
        })
        .AddTo(_ltt);
    Hub::HarvesterTransitionComplete
        .Subscribe([this] {
            if (_sfxSettings) PlaySFX(_sfxSettings->HarvesterFell(), true);
        })
        .AddTo(_ltt);
    Hub::GiftOpen
        .Subscribe([this](const auto&) {
            if (_sfxSettings) PlaySFX(_sfxSettings->GiftOpen(), true);
        })
        .AddTo(_ltt);
    _ltt.Add(Hub::BoosterSpawned.Subscribe([this](Rx::Unit) {
        if (_sfxSettings) PlaySFX(_sfxSettings->BoosterSpawned(), false);
    }));
    _ltt.Add(Hub::BoosterPickedUpByPlayer.Subscribe([this](Rx::Unit) {
        if (_sfxSettings) PlaySFX(_sfxSettings->BoosterPickedUp(), false);
    }));

    // The hooks outlive nothing: they find the sound system when called (a booster ending while
    // the scene is torn down finds none).
    _boosterHooks.Play = [](const std::string& name, Harvesters::HarvesterMachine& at) {
        SoundSystem* s = Instance();
        if (!s || !s->_sfxSettings) return;
        if (const Engine::AudioEvent* e = s->_sfxSettings->FindEvent(name))
            s->PlaySFX(*e, false, &at.MachineTransform());
    };
    // The caller must accept null: it is returned when there is no sound system, no such event, no
    // player or no free holder.
    _boosterHooks.StartDuration = [](const std::string& name,
                                     Engine::Transform& at) -> Boosters::IDurationBoundSound* {
        SoundSystem* s = Instance();
        return s ? s->StartDurationSound(name, at) : nullptr;
    };
    _boosterHooks.SetEngineExtraPitch = [](float pitch) {
        if (EngineSound* engine = EngineSound::OfUser()) engine->SetExtraPitch(pitch);
    };
}

void SoundSystem::Start() {
    if (Engine::AudioSystem* audio = Audio(); audio && _cameraTrm) audio->SetListener(_cameraTrm);
    // The saved switch replaces the member's initial true before the output is set, so a game
    // started with sound off is paused and muted from here on.
    _isSfxOn = Progress::GameData::IsSfxOn();
    ApplyOutput(!_isSfxOn);
}

void SoundSystem::OnDestroy() {
    // Subscriptions go first, so no signal can start a sound during the teardown. The holders are
    // then let go one by one, since the pool may belong to another owner and does not end with
    // this object.
    _ltt.Dispose();
    for (DurationSound& d : DurationSounds())
        d.DetachAndDecommissionDelayed();
    // Only the registered system clears the pointer; destroying a second one leaves the first
    // reachable.
    if (s_instance == this) s_instance = nullptr;
    if (Engine::AudioSystem* audio = Audio(); audio && _cameraTrm) audio->SetListener(nullptr);
}

// The caller passes the pause already combined with the switch, while the mute follows _isSfxOn
// alone. A paused game with sound on is therefore paused but not muted.
void SoundSystem::ApplyOutput(bool paused) {
    Engine::AudioSystem* audio = Audio();
    if (!audio) return;
    audio->SetPaused(paused);
    // With the switch off nothing is heard, not even sounds that ignore the pause.
    audio->SetMuted(!_isSfxOn);
}

void SoundSystem::SfxOn(bool isOn) {
    _isSfxOn = isOn;
    // Switching sound on during a pause lifts the mute but keeps the output paused until
    // PauseStateChanged reports false.
    ApplyOutput(!isOn || _gamePaused);
}

AudioObject* SoundSystem::PlaySFX(const Engine::AudioEvent& event, bool ignoreTimeScale,
                                  Engine::Transform* parent) {
    Engine::AudioSystem* audio = Audio();
    if (!audio) return nullptr;
    // Falls back to the camera and, if that is not set either, to the world origin.
    if (!parent) parent = _cameraTrm;
    if (!parent) return audio->PoolPlay(event, glm::vec3(0.0f), ignoreTimeScale);
    return audio->PoolPlay(event, *parent, ignoreTimeScale);
}

AudioObject* SoundSystem::PlaySFX(const Engine::AudioEvent& event, const glm::vec3& position,
                                  bool ignoreTimeScale) {
    Engine::AudioSystem* audio = Audio();
    return audio ? audio->PoolPlay(event, position, ignoreTimeScale) : nullptr;
}

// Starts the sound first and then looks for a holder to tie it to.
Boosters::IDurationBoundSound* SoundSystem::StartDurationSound(const std::string& name,
                                                               Engine::Transform& at) {
    if (!_sfxSettings) return nullptr;
    const Engine::AudioEvent* e = _sfxSettings->FindEvent(name);
    if (!e) return nullptr;
    AudioObject* player = PlaySFX(*e, false, &at);
    if (!player) return nullptr;
    // A holder whose sound has ended (or was taken over) is free again.
    DurationSoundPool& pool = DurationSounds();
    // Goes round the pool from where the last search stopped and tries each holder at most once.
    // With 32 holders and the cursor at 31, it tries 31, then 0, then 1.
    for (std::size_t tried = 0; tried < pool.size(); ++tried) {
        DurationSound& d = pool[_nextDurationSound];
        _nextDurationSound = (_nextDurationSound + 1) % pool.size();
        if (d.IsBound()) continue;
        d.Bind(*player);
        return &d;
    }
    // With no free holder the caller would get nothing to end the sound with, so it is stopped
    // here.
    player->Stop();
    return nullptr;
}

// Refills the offsets in the order of the settings; the random choice happens in DrawPitchOffsets.
// Without settings the buffer stays empty.
void SoundSystem::ReRollPitchRnd() {
    _rndBuffer.clear();
    if (_sfxSettings)
        _rndBuffer.assign(_sfxSettings->PitchAdjustments().begin(), _sfxSettings->PitchAdjustments().end());
}

// Replaces the offsets of the previous call entirely. They are cleared before the settings check,
// so without settings each crop reads as 0. Null plants are dropped here, which lets
// DrawPitchOffsets dereference its picks.
void SoundSystem::AdjustSounds(const std::vector<const Progress::PlantData*>& plants) {
    s_pitchAdjustments.clear();
    _plantRndBuffer.clear();
    _buffer.clear();
    for (const Progress::PlantData* p : plants)
        if (p) _plantRndBuffer.push_back(p);
    ReRollPitchRnd();
    if (!_sfxSettings) return;
    // Drawn from the shared generator, which is then put back where it was: what a match
    // does never depends on its sounds (a run with other sound data plays the same match).
    const Engine::Random::State before = Engine::Random::GetState();
    DrawPitchOffsets();
    Engine::Random::SetState(before);
}

// Needs _sfxSettings, which AdjustSounds has checked. Crops are drawn in random order, so which
// one keeps the plain pitch varies. If three crops share a sound, the first drawn gets no entry
// and the other two draw from the offsets. A drawn offset is removed, and the buffer is shared by
// all sounds, so with five offsets none repeats before the sixth draw.
void SoundSystem::DrawPitchOffsets() {
    while (!_plantRndBuffer.empty()) {
        // The result is used directly as an index, so this relies on Range excluding its upper
        // bound.
        const int pick = Engine::Random::Range(0, static_cast<int>(_plantRndBuffer.size()));
        const Progress::PlantData* plant = _plantRndBuffer[static_cast<std::size_t>(pick)];
        _plantRndBuffer.erase(_plantRndBuffer.begin() + pick);
        const Engine::AudioEvent* sound = _sfxSettings->FindEvent(plant->GatherSound());
        if (!sound) continue;
        // Events are compared by address. Plants naming the same sound get the same map entry from
        // FindEvent, so they meet here.
        if (_buffer.count(sound)) {
            if (_rndBuffer.empty()) ReRollPitchRnd();
            // Still empty after a refill means the settings list itself is empty; the crop gets no
            // entry and reads as 0.
            if (_rndBuffer.empty()) continue;
            const int r = Engine::Random::Range(0, static_cast<int>(_rndBuffer.size()));
            s_pitchAdjustments[plant] = _rndBuffer[static_cast<std::size_t>(r)];
            _rndBuffer.erase(_rndBuffer.begin() + r);
            if (_rndBuffer.empty()) ReRollPitchRnd();
        }
        _buffer.insert(sound);
    }
}

// The key is the plant's address, so pass the same object that was given to AdjustSounds; a copy
// would read as 0.
float SoundSystem::GetPitchAdjustmentFor(const Progress::PlantData* plant) {
    const auto found = s_pitchAdjustments.find(plant);
    return found == s_pitchAdjustments.end() ? 0.0f : found->second;
}

} // namespace Presentation
