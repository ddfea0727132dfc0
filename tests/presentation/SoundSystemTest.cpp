// The game's sound rules with the players on a silent device: pitch offsets of crops
// that share a gathering sound, the time scale while a revive is offered (interface
// clicks still play), the sound switch through pause and resume, the engine loop with
// the speed booster's extra pitch, and haptics by kind under the vibration switch.
#include "presentation/SoundSystem.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "presentation/ButtonClickSFX.h"
#include "presentation/EngineSound.h"
#include "presentation/MusicPlayer.h"
#include "presentation/MusicSettings.h"
#include "presentation/SFXSettings.h"
#include "presentation/VibroWrapper.h"
#include "progress/GameData.h"
#include "progress/PlantData.h"
#include "support/HarvesterTestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Engine::AudioObject;
using Presentation::SoundSystem;

// Gives each test a silent audio system driven by the loop, and settings whose events play one
// synthetic clip. The clip is shared, so players are told apart by the address of their event, not
// by what they play.
class SoundSystemTest : public TestSupport::HarvesterTestWorld {
protected:
    void SetUp() override {
        HarvesterTestWorld::SetUp();
        // The saved data and the time scale are static and outlive a test. They are reset here and
        // again in TearDown, so neither an earlier test nor a later one is affected.
        Progress::GameData::ResetForTests();
        AudioObject::TimeScale = 1.0f;
        clip.SampleRate = 1000;
        // 1000 samples at 1000 a second make a clip of exactly 1 s: longer than the few frames
        // most checks run, so a one-shot is still playing when it is looked at.
        clip.Samples.assign(1000, 500);
        for (Engine::AudioEvent* e : {&sfx._buttonClick, &sfx._boosterSpawned, &sfx._harvesterExplosion})
            e->Clips = {&clip};
        sfx._engineSound.Clips = {&clip};
        sfx._engineSound.Loop = true;
        for (const char* name : {"grain", "thud"})
            sfx._events[name].Clips = {&clip};
        audio = std::make_unique<Engine::AudioSystem>(std::make_unique<Engine::NullAudioDevice>(16));
        // Sound advances by unscaled time, so players go on moving even while the game's time
        // scale is 0.
        loop->AddHandler(Engine::FramePhase::Audio,
                         [this] { audio->Update(loop->Time().UnscaledDeltaTime); });
    }
    void TearDown() override {
        // The order matters. The scene goes first because its components hold raw pointers to the
        // settings and the audio system; the audio system goes last, after the base teardown,
        // because the loop's handler uses it.
        scene.reset();
        SoundSystem::ResetForTests();
        Progress::GameData::ResetForTests();
        AudioObject::TimeScale = 1.0f;
        HarvesterTestWorld::TearDown();
        audio.reset();
    }
    // Builds the object inactive, so that settings, camera and audio are in place before the
    // component wakes, and then activates it. A test that cares about the saved sound switch must
    // set it before calling this.
    SoundSystem& MakeSoundSystem() {
        Engine::SceneObject& obj = scene->CreateObject("SoundSystem");
        obj.SetActive(false);
        auto& s = obj.AddComponent<SoundSystem>();
        s._sfxSettings = &sfx;
        s._cameraTrm = &scene->CreateObject("Camera").GetTransform();
        s._audio = audio.get();
        obj.SetActive(true);
        Frames(1); // Start reads the saved switch
        return s;
    }
    // The playing players of an event.
    std::vector<const AudioObject*> Playing(const Engine::AudioEvent& e) const {
        // Events are compared by address, so pass the very object the player was started with and
        // not a copy. A held player still counts as playing, which the time scale test relies on.
        std::vector<const AudioObject*> out;
        for (const AudioObject& p : audio->Players())
            if (p.IsPlaying() && p.Event() == &e) out.push_back(&p);
        return out;
    }

    // The events point at this clip, so it is declared before the settings and outlives them.
    Engine::AudioClip clip;
    Presentation::SFXSettings sfx;
    std::unique_ptr<Engine::AudioSystem> audio;
};

TEST_F(SoundSystemTest, CropsSharingAGatheringSoundGetZeroThenDistinctOffsets) {
    SoundSystem& sounds = MakeSoundSystem();
    std::vector<Progress::PlantData> kinds{Progress::PlantData("wheat"), Progress::PlantData("barley"),
                                           Progress::PlantData("rye"), Progress::PlantData("pumpkin"),
                                           Progress::PlantData("stone")};
    // Three crops share "grain" and have to be told apart by pitch, while the pumpkin is alone
    // with "thud" and needs no offset.
    for (std::size_t i = 0; i < 3; ++i)
        kinds[i]._gatherSound = "grain";
    kinds[3]._gatherSound = "thud";
    kinds[4]._gatherSound = ""; // no sound at all
    const std::vector<const Progress::PlantData*> field{&kinds[0], &kinds[1], &kinds[2], &kinds[3],
                                                        &kinds[4]};
    const std::set<float> offsets(sfx._pitchAdjustments.begin(), sfx._pitchAdjustments.end());
    std::set<const Progress::PlantData*> firstOfGrain;
    // Many seeds, because one draw cannot show that the choice of the unshifted crop varies.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        // Choosing offsets must leave the generator as it was; otherwise switching sound code
        // would change the game's own random results for the same seed.
        const Engine::Random::State before = Engine::Random::GetState();
        sounds.AdjustSounds(field);
        EXPECT_EQ(Engine::Random::GetState(), before) << "the game's draws are not shifted by sound";
        int zeros = 0;
        std::set<float> grain;
        for (std::size_t i = 0; i < 3; ++i) {
            // The crop that keeps its pitch has no entry in the map, and asking for it gives 0.
            // The map is static, so each call has to start afresh: entries left from the previous
            // seed would soon leave no crop without one.
            if (!SoundSystem::PitchAdjustments().count(&kinds[i])) {
                ++zeros;
                firstOfGrain.insert(&kinds[i]);
                EXPECT_EQ(SoundSystem::GetPitchAdjustmentFor(&kinds[i]), 0.0f);
                continue;
            }
            const float a = SoundSystem::GetPitchAdjustmentFor(&kinds[i]);
            // An offset must be one of those listed in the settings, not a value made up between
            // them.
            EXPECT_TRUE(offsets.count(a)) << a;
            grain.insert(a);
        }
        // Of the three crops one is left unshifted and two are shifted. Two distinct values in the
        // set mean that no two crops of the group sound alike.
        EXPECT_EQ(zeros, 1) << "the first crop drawn keeps its pitch";
        EXPECT_EQ(grain.size(), 2u) << "the other two differ";
        EXPECT_EQ(SoundSystem::GetPitchAdjustmentFor(&kinds[3]), 0.0f) << "alone with its sound";
        EXPECT_EQ(SoundSystem::GetPitchAdjustmentFor(&kinds[4]), 0.0f);
    }
    EXPECT_EQ(firstOfGrain.size(), 3u) << "which crop keeps pitch 0 is drawn";
}

TEST_F(SoundSystemTest, ARevivesOfferFreezesGameSoundsWhileClicksPlay) {
    MakeSoundSystem();
    struct Step {
        const char* signal;
        std::function<void()> fire;
        float timeScale;
    };
    // From the second step on, each signal flips the scale (1, 0, 1, 0, 1), so a signal that did
    // nothing would be caught by the value left from the step before.
    const Step steps[] = {
        {"GameStarted", [] { Core::Hub::GameStarted.Fire(); }, 1.0f},
        {"ReviveEntered", [] { Core::Hub::ReviveEntered.OnNext(Rx::Unit{}); }, 0.0f},
        {"ReviveCancelled", [] { Core::Hub::ReviveCancelled.Fire(); }, 1.0f},
        {"GameOver", [] { Core::Hub::GameOver.Fire(Core::GameOverData{}); }, 0.0f},
        {"GameplayEntered", [] { Core::Hub::GameplayEntered.Fire(Core::GameState::GamePlay); }, 1.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.signal);
        s.fire();
        EXPECT_EQ(AudioObject::TimeScale, s.timeScale);
    }

    // Freezes the scale first, then asks for one game sound and one interface sound, so both start
    // under the same conditions.
    Core::Hub::ReviveEntered.OnNext(Rx::Unit{});
    Core::Hub::BoosterSpawned.OnNext(Rx::Unit{});
    Core::Hub::PlayBtnClick.Fire();
    Core::Hub::PlayBtnClick.Fire(); // the button's relay and its screen's handler: one click
    // 3 frames are far less than the 1 s clip, so the click has moved on but is still playing,
    // while the held sound has not left 0.
    Frames(3);
    ASSERT_EQ(Playing(sfx._buttonClick).size(), 1u);
    EXPECT_TRUE(Playing(sfx._buttonClick)[0]->IgnoreTimeScale);
    EXPECT_FALSE(Playing(sfx._buttonClick)[0]->IsHeld());
    EXPECT_GT(Playing(sfx._buttonClick)[0]->Playhead(), 0.0);
    ASSERT_EQ(Playing(sfx._boosterSpawned).size(), 1u);
    EXPECT_TRUE(Playing(sfx._boosterSpawned)[0]->IsHeld()) << "time-scaled sounds wait";
    EXPECT_EQ(Playing(sfx._boosterSpawned)[0]->Playhead(), 0.0);
}

// Pause and mute are separate states of the audio system, and the sound switch acts on both. The
// cases run the signals in different orders, since the result must depend on where the game and
// the switch stand at the end.
TEST_F(SoundSystemTest, SoundOffStaysOffThroughPauseAndResume) {
    struct Case {
        const char* name;
        bool savedOn;
        std::vector<std::string> steps; // "pause", "resume", "on", "off"
        bool paused, muted;
    };
    // While the switch is off a resume does not lift the hold, so "off", "pause", "resume" ends
    // paused and muted. Switching on clears the mute but respects a pause still in force: "pause",
    // "off", "on" ends paused, and one more "resume" frees it.
    const Case cases[] = {
        {"on: a pause holds game sounds", true, {"pause"}, true, false},
        {"on: resume plays again", true, {"pause", "resume"}, false, false},
        {"saved off: pause and resume keep it off", false, {"pause", "resume"}, true, true},
        {"switched off, then pause and resume", true, {"off", "pause", "resume"}, true, true},
        {"switched on during a pause: still paused", true, {"pause", "off", "on"}, true, false},
        {"and the resume frees it", true, {"pause", "off", "on", "resume"}, false, false},
        {"switched back on after pause and resume", false, {"pause", "resume", "on"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the data before the component exists, so it acts as a saved
        // choice. The steps below go through the setter instead, as a change made while the game
        // runs.
        Progress::GameData::Data().isSfxOn = c.savedOn;
        Engine::SceneObject* old = scene->Find("SoundSystem");
        // The previous case's component has to be gone before the new one is made, or both would
        // answer the same signals. The audio system itself stays, so the new component also has to
        // cope with the flags the last case left.
        if (old) scene->Destroy(*old);
        Frames(1);
        MakeSoundSystem();
        for (const std::string& s : c.steps) {
            if (s == "pause") Core::Hub::PauseStateChanged.OnNext(true);
            if (s == "resume") Core::Hub::PauseStateChanged.OnNext(false);
            if (s == "on") Progress::GameData::SetIsSfxOn(true);
            if (s == "off") Progress::GameData::SetIsSfxOn(false);
        }
        EXPECT_EQ(audio->Paused(), c.paused);
        EXPECT_EQ(audio->Muted(), c.muted);
    }
}

// Follows one engine player through standing, driving, boosting, stopping and driving again. The
// hooks reach it through the sound system, although the engine sound is equipped on the harvester.
TEST_F(SoundSystemTest, TheEngineLoopRunsWhileTheHarvesterDrivesWithTheSpeedBoostersPitch) {
    SoundSystem& sounds = MakeSoundSystem();
    Harvesters::HarvesterMachine& user = MakeHarvester("user", true);
    Presentation::EngineSound* engine = Presentation::EngineSound::Equip(user.Object(), &sfx._engineSound);
    ASSERT_NE(engine, nullptr);
    // Set before the first frames run, after which the player is expected to exist.
    engine->_audio = audio.get();
    Frames(2);
    ASSERT_NE(engine->EngineAO(), nullptr);
    // The player exists before the harvester moves, but it must be silent until the harvester
    // runs.
    EXPECT_FALSE(engine->EngineAO()->IsPlaying()) << "standing still";
    user.Reset();
    user.Run();
    Frames(2);
    ASSERT_TRUE(user.IsRunning());
    EXPECT_TRUE(engine->EngineAO()->IsPlaying());
    // The speed booster's hook raises the user's engine, and takes the raise back.
    sounds.BoosterHooks().SetEngineExtraPitch(0.3f);
    // The extra is added to the normal pitch of 1: 1 + 0.3 = 1.3.
    EXPECT_FLOAT_EQ(engine->EngineAO()->Pitch(), 1.3f);
    // A new extra replaces the old one: 1 + 0.5 = 1.5, where adding them up would give 1.8.
    sounds.BoosterHooks().SetEngineExtraPitch(0.5f);
    EXPECT_FLOAT_EQ(engine->EngineAO()->Pitch(), 1.5f);
    user.Stop();
    // No frame runs after the stop, so the engine must fall silent within the call itself.
    EXPECT_FALSE(engine->EngineAO()->IsPlaying()) << "stopping the harvester stops its engine";
    // Taken back while the engine is silent; the next start has to pick up the plain pitch of 1
    // and not the old 1.5.
    sounds.BoosterHooks().SetEngineExtraPitch(0.0f);
    user.Reset();
    user.Run();
    Frames(2);
    EXPECT_FLOAT_EQ(engine->EngineAO()->Pitch(), 1.0f);
}

TEST_F(SoundSystemTest, ScenesCrossFadeTheirMusicAndButtonsAskForTheirClick) {
    Engine::AudioEvent menu, match;
    menu.Clips = match.Clips = {&clip};
    // The clip lasts 1 s and the test plays for longer, so without looping a track would end on
    // its own and look like a finished fade.
    menu.Loop = match.Loop = true;
    menu.Group = match.Group = Engine::MixerGroup::Music;
    Presentation::MusicSettings settings;
    settings.TrackFadeoutTime = 1.0f;
    settings.MusicSceneList = {{"menu", menu}, {"match", match}};
    // Called by hand because the settings are a plain local here, and placed after the list is
    // filled and before the first lookup.
    settings.OnEnable();
    Engine::SceneObject& obj = scene->CreateObject("Music");
    auto& music = obj.AddComponent<Presentation::MusicPlayer>();
    music._settings = &settings;
    music._audio = audio.get();
    // The players are searched by the event the settings hand out, not by the locals used to fill
    // the list.
    const Engine::AudioEvent* menuTrack = settings.GetAudioForCurrentScene("menu");
    const Engine::AudioEvent* matchTrack = settings.GetAudioForCurrentScene("match");

    Core::Hub::MainMenuEntered.Fire();
    Frames(5);
    ASSERT_EQ(Playing(*menuTrack).size(), 1u);
    // The first track has nothing to fade from and starts at full gain; a fade-in would have
    // reached only about 0.08 after 5 frames.
    EXPECT_FLOAT_EQ(Playing(*menuTrack)[0]->CurrentGain(), 1.0f);
    Core::Hub::GameStarted.Fire();
    Frames(30); // half the fade
    ASSERT_EQ(Playing(*menuTrack).size(), 1u);
    ASSERT_EQ(Playing(*matchTrack).size(), 1u);
    // 30 frames are 0.5 s of the 1 s fade, so one track is halfway down and the other halfway up.
    // The tolerance of 0.05 allows about 3 frames either way.
    EXPECT_NEAR(Playing(*menuTrack)[0]->CurrentGain(), 0.5f, 0.05f);
    EXPECT_NEAR(Playing(*matchTrack)[0]->CurrentGain(), 0.5f, 0.05f);
    // 30 + 35 frames are about 1.08 s, just past the fade, so the old track's player must have
    // stopped and not merely be at gain 0.
    Frames(35);
    EXPECT_TRUE(Playing(*menuTrack).empty());
    ASSERT_EQ(Playing(*matchTrack).size(), 1u);
    EXPECT_FLOAT_EQ(Playing(*matchTrack)[0]->CurrentGain(), 1.0f);
    // The signal for the scene already playing must not start a second player of its track.
    Core::Hub::GameStarted.Fire();
    Frames(2);
    EXPECT_EQ(Playing(*matchTrack).size(), 1u) << "the same scene keeps its track going";

    int clicks = 0;
    auto counted = Core::Hub::PlayBtnClick.Subscribe([&] { ++clicks; });
    Engine::SceneObject& buttonObject = scene->CreateObject("Button");
    auto& button = buttonObject.AddComponent<Engine::Button>();
    // Equipped twice on purpose: a second relay on the button would double the click signal.
    Presentation::ButtonClickSFX::Equip(buttonObject);
    Presentation::ButtonClickSFX::Equip(buttonObject);
    button.OnClick.OnNext(Rx::Unit{});
    EXPECT_EQ(clicks, 1) << "one relay a button";
    // The subscriber writes to a local of this test, while the signal is static and lives on, so
    // it has to be removed before the function ends.
    counted.Dispose();
}

TEST_F(SoundSystemTest, HapticsByKindOnlyWithVibrationOn) {
    using Engine::HapticKind;
    using Progress::VibroTypes;
    // -1 stands for no haptic at all. Failure shares the haptic of Warning, so two types lead to
    // the same kind.
    const std::pair<VibroTypes, int> cases[] = {
        {VibroTypes::Selection, static_cast<int>(HapticKind::Selection)},
        {VibroTypes::Success, static_cast<int>(HapticKind::Success)},
        {VibroTypes::Warning, static_cast<int>(HapticKind::Warning)},
        {VibroTypes::Failure, static_cast<int>(HapticKind::Warning)},
        {VibroTypes::LightImpact, static_cast<int>(HapticKind::LightImpact)},
        {VibroTypes::MediumImpact, static_cast<int>(HapticKind::MediumImpact)},
        {VibroTypes::HeavyImpact, static_cast<int>(HapticKind::HeavyImpact)},
        {VibroTypes::Unknown, -1},
        {static_cast<VibroTypes>(0), -1},
    };
    for (const auto& [type, kind] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        // A new object for each type, so the totals count this type's calls alone.
        Engine::Haptics haptics(false);
        Progress::GameData::SetIsVibroOn(false);
        Presentation::VibroWrapper::Vibrate(type, &haptics);
        // With the switch off even a type that has a haptic plays nothing, and the next call
        // differs in the switch alone.
        EXPECT_EQ(haptics.PlayedTotal(), 0u);
        Progress::GameData::SetIsVibroOn(true);
        Presentation::VibroWrapper::Vibrate(type, &haptics);
        EXPECT_EQ(haptics.PlayedTotal(), kind < 0 ? 0u : 1u);
        if (kind >= 0) {
            // The total shows that one haptic was played, and this shows that it was of the
            // expected kind.
            EXPECT_EQ(haptics.Played(static_cast<HapticKind>(kind)), 1u);
        }
    }
}

} // namespace
