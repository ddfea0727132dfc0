/*
 * Opens the audio output, loads clips and settings, and connects them to the scene's sound
 * objects. The constructor readies everything that needs no scene and registers the per-frame
 * audio update; Build then adds the sound system and music player and hooks up the boosters and
 * the user's harvester. Scene objects and boosters receive raw pointers to members of this class,
 * which keeps the ownership. Finish closes the output, at the latest from the destructor.
 */
#include "app/SoundScene.h"

#include "app/CommandLine.h"
#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterDataList.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Haptics.h"
#include "harvesters/HarvesterMachine.h"
#include "presentation/GatheringSound.h"
#include "presentation/MusicPlayer.h"
#include "presentation/MusicSettings.h"
#include "presentation/SFXSettings.h"
#include "presentation/SoundSystem.h"
#include "progress/GameContent.h"
#include "progress/PlantData.h"

#include <cstdlib>
#include <iostream>

namespace App {

namespace {
// A requested WAV file wins over Headless, so a headless run can still render its mix. A file that
// cannot be rendered to stops the run, whereas a live device that fails to open only costs the
// sound.
std::unique_ptr<Engine::AudioDevice> OpenOutput(const SoundScene::Options& options) {
    if (options.AudioWav) {
        Engine::OpenALDevice::RenderOptions render;
        render.WavFile = std::filesystem::path(*options.AudioWav);
        try {
            return Engine::OpenALDevice::OpenRenderer(render);
        } catch (const Engine::AudioDeviceError& e) {
            throw CommandLineError("--audio-wav " + *options.AudioWav + ": " + e.what());
        }
    }
    // Headless runs without a mix to write have no output at all: the players still
    // keep their own clocks, so what plays when is the same. OpenAL Soft's null
    // backend is not used for this: it mixes on a thread of its own in real time, and
    // how far that thread has got decides whether a call on the game thread finds a
    // free update record or allocates one, so warm frames allocated now and then,
    // depending on the machine's load.
    if (options.Headless) return std::make_unique<Engine::NullAudioDevice>();
    try {
        return Engine::OpenALDevice::OpenLive();
    } catch (const Engine::AudioDeviceError& e) {
        Engine::Log::Warn("audio: {}; the game plays without sound", e.what());
        return std::make_unique<Engine::NullAudioDevice>();
    }
}
} // namespace

SoundScene::SoundScene(Engine::AppLoop& loop, const std::filesystem::path& assetsDir,
                       const Progress::GameContent& content, const Options& options)
    : _loop(loop), _wav(options.AudioWav) {
    // The clip library comes first because both settings loaders below work against it.
    _clips = std::make_unique<Engine::AudioClipLibrary>(
        assetsDir / ClipsFolder,
        options.StrictClips.value_or(Engine::AudioClipLibrary::MissingClipsAreErrors));
    _sfx = Presentation::SFXSettings::Load(assetsDir / Presentation::SFXSettings::DefaultFile, *_clips,
                                           content.Plants, (assetsDir / "plants.json").string());
    _musicSettings =
        Presentation::MusicSettings::Load(assetsDir / Presentation::MusicSettings::DefaultFile, *_clips);
    // Placed after both loaders, so one report covers the clips of the sound and the music
    // settings.
    _clips->ReportMissing();
    // Kept in plant order: entry i is the sound of content.Plants[i].
    for (const Progress::PlantData& plant : content.Plants)
        _gatherSounds.push_back(plant.GatherSound());
    _audio = std::make_unique<Engine::AudioSystem>(OpenOutput(options));
    // Each loaded clip is uploaded before BindVoices is given the same list.
    for (const Engine::AudioClip* clip : _clips->Loaded())
        _audio->Upload(*clip);
    _audio->BindVoices(_clips->Loaded());
    _haptics = std::make_unique<Engine::Haptics>(!options.Headless);
    // The callback captures this, so the handler must be removed before the object dies; the
    // destructor does that first.
    _handler = _loop.AddHandler(Engine::FramePhase::Audio,
                                [this] { _audio->Update(_loop.Time().UnscaledDeltaTime); });
}

SoundScene::~SoundScene() {
    _loop.RemoveHandler(_handler);
    Finish();
    // GatheringSound was given _gatherSounds, which is declared after _gathering and would
    // therefore be destroyed before it without this reset.
    _gathering.reset();
}

// Never null; the event belongs to the sound settings, so the pointer must not be used after this
// object is gone.
const Engine::AudioEvent* SoundScene::EngineLoop() const {
    return &_sfx->EngineSound();
}

void SoundScene::Build(Engine::Scene& scene, Engine::Transform* camera, Harvesters::HarvesterMachine* user,
                       Boosters::BoosterDataList* boosters) {
    Engine::SceneObject& object = scene.CreateObject("SoundSystem");
    // The object stays inactive until the fields of both components are set, so neither becomes
    // active with null settings or audio.
    object.SetActive(false);
    _soundSystem = &object.AddComponent<Presentation::SoundSystem>();
    _soundSystem->_sfxSettings = _sfx.get();
    _soundSystem->_cameraTrm = camera;
    _soundSystem->_audio = _audio.get();
    _soundSystem->_durationSoundPool = &_durationSounds;
    _music = &object.AddComponent<Presentation::MusicPlayer>();
    _music->_settings = _musicSettings.get();
    _music->_audio = _audio.get();
    object.SetActive(true);
    // Stored in a member because each booster gets its address, not a copy; a local would dangle
    // once Build returns.
    _boosterHooks = _soundSystem->BoosterHooks();
    if (boosters)
        for (Boosters::BoosterBaseData* b : boosters->Boosters())
            if (b) b->SetSoundHooks(&_boosterHooks);
    if (user) {
        // The feedback the user already has is passed to the new object before being replaced by
        // it, so the order of these two statements matters.
        _gathering = std::make_unique<Presentation::GatheringSound>(
            *_sfx, _gatherSounds, &user->MachineTransform(), user->HarvestFeedback(), _audio.get());
        user->SetHarvestFeedback(_gathering.get());
    }
}

// Only the first call ends the mix; later ones return true at once. The destructor can therefore
// follow an explicit call without printing the same failure twice.
bool SoundScene::Finish() {
    if (_finished) return true;
    _finished = true;
    if (_audio->Finish()) return true;
    std::cerr << "cropchain: --audio-wav " << _wav.value_or("") << ": the mix could not be written\n";
    return false;
}

} // namespace App
