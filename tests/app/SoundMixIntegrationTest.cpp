// A whole seeded match rendered with --audio-wav, listened to afterwards. The clips are
// written by the test into a copy of the designer data: every clip is a faint hum except
// the explosion, a loud burst, so each loud onset of the mix is an explosion someone heard.
// With the sound switch on, every explosion of the user's harvester and of a rival the
// camera saw starts a loud onset within 0.2 s, and no other loud onset occurs (rivals
// wrecked off-screen are silent); with the switch off the mix is silent throughout.
#include "app/GameApp.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "progress/GameData.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "support/TestClips.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

constexpr const char* ClipNames[] = {"button_click",
                                     "plant_flied",
                                     "level_up",
                                     "game_over_popup",
                                     "unlocked_level",
                                     "sheaf_collected",
                                     "harvester_fell",
                                     "gift_open",
                                     "booster_spawned",
                                     "booster_picked_up",
                                     "gather_grain",
                                     "gather_stalk",
                                     "gather_thud",
                                     "engine_loop",
                                     "booster_loop_saw",
                                     "booster_loop_freeze",
                                     "booster_loop_reaper",
                                     "booster_loop_invulnerability",
                                     "booster_loop_speed",
                                     "booster_loop_mega_reel",
                                     "booster_loop_truck_multiplier",
                                     "booster_loop_bonus_plants",
                                     "booster_loop_companion",
                                     "music_menu",
                                     "music_match"};
constexpr int Loud = 6000;

class SoundMixIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(TestSupport::AssetsDir(), assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path clips = assets / "audio" / "clips";
        std::filesystem::remove_all(clips);
        std::filesystem::create_directories(clips);
        for (const char* name : ClipNames)
            ASSERT_TRUE(TestSupport::WriteToneWav(clips / (std::string(name) + ".wav"), 0.5, 330.0, 0.01));
        ASSERT_TRUE(TestSupport::WriteToneWav(clips / "harvester_explosion.wav", 0.4, 180.0, 0.9));
    }

    struct Run {
        nlohmann::json Result;
        double MatchStart = -1.0;
        TestSupport::WavMix Mix;
    };
    Run Play(std::uint64_t seed, bool soundOn) {
        App::CommandLine o;
        o.Headless = true;
        o.Level = "golden_prairie";
        o.Seed = seed;
        o.Autopilot = true;
        o.ResultJson = (dir.Path() / "result.json").string();
        o.DataDir = (dir.Path() / ("data" + std::to_string(seed))).string();
        o.AssetsDir = assets.string();
        o.AudioWav = (dir.Path() / "mix.wav").string();
        Run run;
        {
            App::GameApp app(o);
            app.StartUp();
            Progress::GameData::SetIsSfxOn(soundOn);
            auto started = Core::Hub::GameStarted.Subscribe([&] {
                if (run.MatchStart < 0.0) run.MatchStart = app.Loop().Time().GameTime;
            });
            EXPECT_EQ(app.Run(), 0);
            app.ShutDown();
        }
        std::ifstream in(dir.Path() / "result.json");
        run.Result = nlohmann::json::parse(in);
        run.Mix = TestSupport::ReadWav(dir.Path() / "mix.wav");
        return run;
    }

    TestSupport::TempDir dir;
    std::filesystem::path assets = dir.Path() / "assets";
    TestSupport::StrictLog strict;
};

TEST_F(SoundMixIntegrationTest, EveryHeardExplosionIsALoudOnsetAndNoOtherIs) {
    const Run run = Play(3, true);
    ASSERT_GE(run.MatchStart, 0.0);
    EXPECT_EQ(run.Mix.SampleRate, 44100);
    EXPECT_EQ(run.Mix.Channels, 2);
    // The mix lasts the run: the match and the frames before it.
    EXPECT_NEAR(run.Mix.Seconds(), run.MatchStart + run.Result["time"].get<double>(), 0.05);

    std::vector<double> heard;
    int unseen = 0;
    for (const auto& d : run.Result["deaths"]) {
        const double at = run.MatchStart + d["time"].get<double>();
        if (d["isPlayer"].get<bool>() || d["visible"].get<bool>())
            heard.push_back(at);
        else
            ++unseen;
    }
    ASSERT_GE(heard.size(), 2u) << "the seed has explosions in view: " << run.Result["deaths"];
    ASSERT_GE(unseen, 1) << "and some out of view";
    for (double at : heard)
        EXPECT_GT(run.Mix.Peak(at - 0.05, at + 0.2), Loud) << "an explosion in view at " << at << " s";
    for (double onset : run.Mix.Onsets(Loud)) {
        const bool explained = std::any_of(
            heard.begin(), heard.end(), [&](double at) { return onset >= at - 0.05 && onset <= at + 0.2; });
        EXPECT_TRUE(explained) << "a loud onset at " << onset << " s that no explosion in view explains";
    }
}

TEST_F(SoundMixIntegrationTest, WithTheSoundSwitchOffTheMixIsSilent) {
    const Run run = Play(2, false);
    ASSERT_FALSE(run.Result["deaths"].empty());
    ASSERT_GT(run.Mix.Seconds(), 10.0);
    // The mixer's dither may leave the last bit moving: -84 dBFS at most.
    EXPECT_LE(run.Mix.Peak(0.0, run.Mix.Seconds()), 2);
}

} // namespace
