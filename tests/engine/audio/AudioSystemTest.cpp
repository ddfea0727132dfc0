// The audio layer: a player's own clock (length over pitch, delay, the shared time
// scale, fade-out, play-time limit), the pool's priorities and pause, clip loading
// with and without strictness, and a real mix through OpenAL Soft's loopback device.
#include "engine/audio/AudioSystem.h"
#include "engine/app/DataError.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/OpenALDevice.h"
#include "support/TempDir.h"
#include "support/TestClips.h"

#include <gtest/gtest.h>

namespace {

using Engine::AudioEvent;
using Engine::AudioObject;
using Engine::AudioSystem;

// One row of the clock table: the clip starts with this delay, pitch change and time scale, runs
// for `seconds`, and must then be playing or free. The pitch modifier is added to the event's
// pitch, so 0 keeps the normal speed and 1 doubles it.
struct ClockCase {
    const char* name;
    float pitchModifier;
    float timeScale;
    bool ignoreTimeScale;
    float delay;
    double seconds; // run before looking
    bool playing;
};

// The event holds a pointer to the fixture's own clip, so both live exactly as long as one test.
// Tests that change the event, for example its Delay or Loop, change only this copy, because each
// test gets a new fixture.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioObject::TimeScale = 1.0f;
        clip.SampleRate = 1000;
        clip.Channels = 1;
        clip.Samples.assign(1000, 1000); // one second
        event.Clips = {&clip};
    }
    // TimeScale is static and shared by all players, so a test that leaves it at 0 would hold the
    // sounds of whatever runs next in the same process.
    void TearDown() override { AudioObject::TimeScale = 1.0f; }
    // Steps the system in slices of 0.02 s, so 0.9 s is 45 updates. The 1e-9 slack stops rounding
    // in the summed t from adding one more step when t lands just below the target.
    static void Run(AudioSystem& audio, double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.02)
            audio.Update(0.02f);
    }

    Engine::AudioClip clip;
    AudioEvent event;
};

// The rows come in pairs around the end of the one-second clip. With a delay of 0.5 the end is at
// 1.5 s, so 1.4 still plays and 1.6 is free; at half time scale 1.9 s advance the clip by only
// 0.95 s.
TEST_F(AudioSystemTest, APlayerEndsByItsOwnClock) {
    const ClockCase cases[] = {
        {"plays its length", 0.0f, 1.0f, false, 0.0f, 0.9, true},
        {"then is free", 0.0f, 1.0f, false, 0.0f, 1.1, false},
        {"twice the pitch, half the time", 1.0f, 1.0f, false, 0.0f, 0.6, false},
        {"time scale 0 holds it", 0.0f, 0.0f, false, 0.0f, 5.0, true},
        {"ignoring the time scale it runs on", 0.0f, 0.0f, true, 0.0f, 1.1, false},
        {"half time scale, twice as long", 0.0f, 0.5f, false, 0.0f, 1.9, true},
        {"a delay comes first", 0.0f, 1.0f, false, 0.5f, 1.4, true},
        {"and then its length", 0.0f, 1.0f, false, 0.5f, 1.6, false},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSystem audio(std::make_unique<Engine::NullAudioDevice>(4));
        // The event and the time scale carry over from row to row, so every row sets both before
        // it plays.
        event.Delay = c.delay;
        AudioObject::TimeScale = c.timeScale;
        AudioObject* p = audio.PoolPlay(event, glm::vec3(0.0f), c.ignoreTimeScale);
        ASSERT_NE(p, nullptr);
        // The pitch changes after the play call, so the clock has to follow the current pitch: 0.6
        // s at double speed use up 1.2 s of a one-second clip.
        p->AddPitchModifier(c.pitchModifier);
        Run(audio, c.seconds);
        EXPECT_EQ(p->IsPlaying(), c.playing);
        EXPECT_EQ(p->IsAvailable(), !c.playing);
        // Held means still occupying its voice while time stands still, which differs from having
        // finished; only the row with scale 0 that obeys the scale gets there.
        if (c.playing && c.timeScale == 0.0f && !c.ignoreTimeScale) {
            EXPECT_TRUE(p->IsHeld());
        }
    }
}

TEST_F(AudioSystemTest, FadeOutAndPlayTimeLimitEndLoops) {
    AudioSystem audio(std::make_unique<Engine::NullAudioDevice>(4));
    event.Loop = true;
    event.FadeOut = 0.5f;
    AudioObject* p = audio.PoolPlay(event, glm::vec3(0.0f));
    ASSERT_NE(p, nullptr);
    // Three seconds are three times the clip's length, so the player is alive only because of the
    // loop.
    Run(audio, 3.0);
    EXPECT_TRUE(p->IsPlaying()) << "a loop does not end by itself";
    // Two seconds in all, the last half second fading.
    p->StopAfter(2.0f);
    // The fade of 0.5 s has to end at the 2 s limit, so it begins at 1.5 s. At 1.6 s the gain is a
    // little way down, strictly between 0 and 1.
    Run(audio, 1.6);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_GT(p->CurrentGain(), 0.0f);
    EXPECT_LT(p->CurrentGain(), 1.0f) << "fading";
    // This brings the total to 2.1 s, just past the limit, and the voice must be back in the pool.
    Run(audio, 0.5);
    EXPECT_TRUE(p->IsAvailable());
}

TEST_F(AudioSystemTest, BusyVoicesGoToHigherPrioritiesOnlyAndPauseDropsOneShots) {
    // Two voices only, so that two plays fill the pool and the third has to compete.
    AudioSystem audio(std::make_unique<Engine::NullAudioDevice>(2));
    AudioEvent low = event, high = event;
    low.Priority = 10;
    high.Priority = 200;
    ASSERT_NE(audio.PoolPlay(low, glm::vec3(0.0f)), nullptr);
    ASSERT_NE(audio.PoolPlay(low, glm::vec3(0.0f)), nullptr);
    EXPECT_EQ(audio.PoolPlay(low, glm::vec3(0.0f)), nullptr) << "an equal priority never cuts";
    AudioObject* cut = audio.PoolPlay(high, glm::vec3(0.0f));
    ASSERT_NE(cut, nullptr);
    // The player reports the very event object it was given, compared by address, so an event has
    // to outlive the sound that plays it.
    EXPECT_EQ(cut->Event(), &high);
    // Still two: the high priority sound took over a voice instead of adding one.
    EXPECT_EQ(audio.ActiveCount(), 2);

    // The voices are freed first, so that the refusal below can only come from the pause and not
    // from a full pool.
    audio.StopAll();
    audio.SetPaused(true);
    EXPECT_EQ(audio.PoolPlay(event, glm::vec3(0.0f)), nullptr) << "no burst of one-shots on resume";
    AudioEvent loop = event;
    loop.Loop = true;
    AudioObject* held = audio.PoolPlay(loop, glm::vec3(0.0f));
    ASSERT_NE(held, nullptr);
    Run(audio, 1.0);
    EXPECT_TRUE(held->IsHeld());
    // An exact zero: a second of updates during the pause may not move the playhead at all.
    EXPECT_EQ(held->Playhead(), 0.0);
    audio.SetPaused(false);
    Run(audio, 0.5);
    EXPECT_FALSE(held->IsHeld());
    EXPECT_NEAR(held->Playhead(), 0.5, 0.03);
}

TEST_F(AudioSystemTest, MissingClipsWarnOnceOrFailNamingFileEventAndClip) {
    TestSupport::TempDir dir;
    ASSERT_TRUE(TestSupport::WriteToneWav(dir.Path() / "beep.wav", 0.25));
    {
        std::vector<std::string> warnings;
        // The sink writes into the local vector by reference, so it must be removed before that
        // vector goes out of scope.
        Engine::Log::SetTestSink([&](Engine::LogLevel level, std::string_view line) {
            if (level == Engine::LogLevel::Warn) warnings.emplace_back(line);
        });
        Engine::Log::Enable(true);
        Engine::AudioClipLibrary lenient(dir.Path(), false);
        const Engine::AudioClip* beep = lenient.Get("beep", "sfx.json", "buttonClick.clips[0]");
        ASSERT_NE(beep, nullptr);
        // A quarter of a second at 44100 frames per second is 11025 frames.
        EXPECT_EQ(beep->FrameCount(), 11025u);
        EXPECT_EQ(lenient.Get("boom", "sfx.json", "harvesterExplosion.clips[0]"), nullptr);
        EXPECT_EQ(lenient.Get("whoosh", "sfx.json", "plantFlied.clips[0]"), nullptr);
        lenient.ReportMissing();
        // The second report has nothing new to tell; together the two calls must yield a single
        // line that lists both names.
        lenient.ReportMissing();
        // Reset before the assertions, because a failing ASSERT leaves the function at once and
        // would skip a later reset.
        Engine::Log::ResetForTests();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("boom, whoosh"), std::string::npos) << warnings[0];
    }
    Engine::AudioClipLibrary strict(dir.Path(), true);
    try {
        strict.Get("boom", "sfx.json", "harvesterExplosion.clips[0]");
        FAIL() << "a missing clip is an error when strict";
    } catch (const Engine::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("sfx.json"), std::string::npos) << what;
        EXPECT_NE(what.find("harvesterExplosion.clips[0]"), std::string::npos) << what;
        EXPECT_NE(what.find("boom"), std::string::npos) << what;
    }
    EXPECT_THROW(strict.Get("../beep", "sfx.json", "x"), Engine::DataError);
    // The text begins like a WAV file but holds no usable audio, so an existing file that cannot
    // be read has to fail like a missing one.
    dir.Write("broken.wav", "RIFF....WAVEjunk");
    EXPECT_THROW(strict.Get("broken", "sfx.json", "x"), Engine::DataError);
}

// The loopback mix: the sound is where its delay puts it, mute and pause keep the
// output silent, the length follows the clock, and the same run mixes the same samples.
TEST_F(AudioSystemTest, TheLoopbackMixFollowsTheClock) {
    TestSupport::TempDir dir;
    ASSERT_TRUE(TestSupport::WriteToneWav(dir.Path() / "tone.wav", 0.3, 440.0, 0.8));
    Engine::AudioClipLibrary clips(dir.Path(), true);
    const Engine::AudioClip* tone = clips.Get("tone", "test", "tone");

    // Each call builds its own device and system, so no state passes from one mix to the next and
    // two equal runs can be compared sample by sample.
    const auto render = [&](bool muted, bool paused) {
        Engine::OpenALDevice::RenderOptions options;
        options.KeepSamples = true;
        auto device = Engine::OpenALDevice::OpenRenderer(options, 8);
        // The system takes ownership of the device below, so the plain pointer is kept to read the
        // samples; it stays valid while `audio` lives, and the samples are copied out before that
        // ends.
        Engine::OpenALDevice* raw = device.get();
        AudioSystem audio(std::move(device));
        audio.Upload(*tone);
        AudioEvent e;
        e.Clips = {tone};
        e.Delay = 0.5f;
        audio.SetMuted(muted);
        audio.PoolPlay(e, glm::vec3(0.0f));
        // The pause comes after the play, since a paused pool refuses one-shots and the silence
        // would then prove nothing about a sound already started.
        audio.SetPaused(paused);
        for (int f = 0; f < 60; ++f)
            audio.Update(1.0f / 60.0f);
        TestSupport::WavMix mix;
        mix.SampleRate = raw->SampleRate();
        mix.Channels = 2;
        mix.Samples = raw->Samples();
        return mix;
    };
    const TestSupport::WavMix plain = render(false, false);
    EXPECT_NEAR(plain.Seconds(), 1.0, 1.0 / 44100.0);
    // The tone lasts 0.3 s after a delay of 0.5 s, so it sounds from 0.5 to 0.8. The three windows
    // keep clear of both edges.
    EXPECT_LT(plain.Peak(0.0, 0.45), 50) << "silent during the delay";
    EXPECT_GT(plain.Peak(0.52, 0.75), 8000) << "loud once it starts";
    EXPECT_LT(plain.Peak(0.85, 1.0), 50) << "over after its length";
    EXPECT_EQ(plain.Samples, render(false, false).Samples) << "the same run mixes the same samples";
    EXPECT_LT(render(true, false).Peak(0.0, 1.0), 50) << "muted";
    EXPECT_LT(render(false, true).Peak(0.0, 1.0), 50) << "paused";
}

} // namespace
