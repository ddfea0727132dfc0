// The sound and music settings files: the shipped ones load with every plant's
// gathering sound and every booster's loop known, a bad value is named by file, key
// path and value, and the first track of a scene id wins.
#include "boosters/BoosterContent.h"
#include "engine/app/DataError.h"
#include "engine/audio/AudioClipLibrary.h"
#include "presentation/MusicSettings.h"
#include "presentation/SFXSettings.h"
#include "progress/GameContent.h"
#include "progress/PlantData.h"
#include "support/AssetsDir.h"
#include "support/TempDir.h"
#include "support/TestClips.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using Presentation::MusicSettings;
using Presentation::SFXSettings;

// Loads the real asset files, so a sound renamed in one file and forgotten in another fails here.
// The links checked run from plants and boosters to events by name, and from scene ids to music
// tracks.
TEST(SoundSettingsTest, ShippedSettingsKnowEveryGatheringSoundAndBoosterLoop) {
    const std::filesystem::path assets = TestSupport::AssetsDir();
    Engine::AudioClipLibrary clips(assets / "audio" / "clips", false);
    const auto content = Progress::GameContent::Load(assets);
    // The plants go in with the settings because loading also checks that their gathering sounds
    // exist; the erased event in the bad-value cases below relies on this.
    const auto sfx = SFXSettings::Load(assets / SFXSettings::DefaultFile, clips, content->Plants,
                                       (assets / "plants.json").string());
    for (const Progress::PlantData& plant : content->Plants)
        EXPECT_NE(sfx->FindEvent(plant.GatherSound()), nullptr) << plant.Id();
    EXPECT_TRUE(sfx->EngineSound().Loop);
    // The booster file is read as plain JSON, so the loop names are compared exactly as they are
    // written there.
    const nlohmann::json boosters =
        nlohmann::json::parse(std::ifstream(assets / "boosters" / "boosters.json"));
    for (const auto& b : boosters["boosters"]) {
        const std::string loop = b.value("wholeDurationSFX", "");
        ASSERT_FALSE(loop.empty()) << b["id"];
        const Engine::AudioEvent* e = sfx->FindEvent(loop);
        // Fatal, because the pointer is dereferenced on the next line.
        ASSERT_NE(e, nullptr) << loop;
        EXPECT_TRUE(e->Loop) << loop;
    }
    const auto music = MusicSettings::Load(assets / MusicSettings::DefaultFile, clips);
    for (const char* scene : {"menu", "match"}) {
        ASSERT_NE(music->GetAudioForCurrentScene(scene), nullptr) << scene;
        EXPECT_EQ(music->GetAudioForCurrentScene(scene)->Group, Engine::MixerGroup::Music);
    }
}

TEST(SoundSettingsTest, BadValuesAreNamedByFileKeyPathAndValue) {
    TestSupport::TempDir dir;
    // The base document names this clip as "c", without folder or extension, so it has to exist
    // before anything is loaded.
    ASSERT_TRUE(TestSupport::WriteToneWav(dir.Path() / "c.wav", 0.1));
    // A document that loads as it stands; each case then spoils one thing in it. The JSON library
    // reads the nested braces as an object with one key, "clips", holding an array of one name.
    const nlohmann::json good = [] {
        nlohmann::json j;
        for (const char* key : {"buttonClick", "harvesterExplosion", "plantFliedSFX", "playLevelUp",
                                "gameOverPopup", "unlockedLevel", "sheafCollected", "harvesterFell",
                                "giftOpen", "boosterSpawned", "boosterPickedUp", "engineSound"})
            j[key] = {{"clips", {"c"}}};
        j["events"]["grain"] = {{"clips", {"c"}}};
        return j;
    }();
    // One plant is enough, and its index is what shows up as plants[0] in the error for an unknown
    // sound.
    std::deque<Progress::PlantData> plants(1, Progress::PlantData("wheat"));
    plants[0]._gatherSound = "grain";
    // A null keyPath marks the case that must load; otherwise both keyPath and value have to occur
    // in the error text.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* keyPath;
        const char* value;
    };
    const Case cases[] = {
        {"the good file loads", [](nlohmann::json&) {}, nullptr, nullptr},
        {"a missing event", [](nlohmann::json& j) { j.erase("giftOpen"); }, "giftOpen", ""},
        {"a misspelt key", [](nlohmann::json& j) { j["buttonClik"] = j["buttonClick"]; }, "buttonClik", ""},
        {"no clips", [](nlohmann::json& j) { j["playLevelUp"]["clips"] = nlohmann::json::array(); },
         "playLevelUp.clips", ""},
        {"a volume too loud", [](nlohmann::json& j) { j["buttonClick"]["volume"] = 9; }, "buttonClick.volume",
         "9"},
        {"an unknown group", [](nlohmann::json& j) { j["giftOpen"]["group"] = "voice"; }, "giftOpen.group",
         "voice"},
        {"a clip path", [](nlohmann::json& j) { j["giftOpen"]["clips"] = {"../c"}; }, "giftOpen.clips[0]",
         "../c"},
        {"a far end before the near one",
         [](nlohmann::json& j) {
             // Merging keeps the event's clips, so the distances are the one thing wrong. Neither
             // 50 nor 10 is the point, just their order, and the error is reported on the far end.
             j["sheafCollected"].update({{"minDistance", 50}, {"maxDistance", 10}});
         },
         "sheafCollected.maxDistance", ""},
        {"a plant's unknown sound", [](nlohmann::json& j) { j["events"].erase("grain"); },
         "plants[0].gatherSound", "grain"},
        {"a pitch offset of -1",
         [](nlohmann::json& j) {
             // The first offset is acceptable, so the reported index must be 1, the place of the
             // bad one.
             j["pitchAdjustments"] = {0.1, -1};
         },
         "pitchAdjustments[1]", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spoiling a copy keeps the cases independent of each other and of their order.
        nlohmann::json doc = good;
        c.spoil(doc);
        const std::filesystem::path file = dir.Write("sfx.json", doc.dump());
        // A new library for each case, so no clip loaded earlier can influence the next load.
        Engine::AudioClipLibrary clips(dir.Path(), true);
        if (!c.keyPath) {
            // The control case: if the base document itself failed to load, the errors of the
            // other cases would prove little.
            EXPECT_NO_THROW(SFXSettings::Load(file, clips, plants, "plants.json"));
            continue;
        }
        try {
            SFXSettings::Load(file, clips, plants, "plants.json");
            // Reached just when a spoilt document loads without an exception.
            ADD_FAILURE() << "loaded";
        } catch (const Engine::DataError& e) {
            // The texts are searched for anywhere in the message, so its wording may change as
            // long as the key path and the value stay in it.
            EXPECT_NE(std::string(e.what()).find(c.keyPath), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.value), std::string::npos) << e.what();
        }
    }
}

TEST(SoundSettingsTest, TheFirstTrackOfASceneWins) {
    TestSupport::TempDir dir;
    ASSERT_TRUE(TestSupport::WriteToneWav(dir.Path() / "a.wav", 0.1));
    ASSERT_TRUE(TestSupport::WriteToneWav(dir.Path() / "b.wav", 0.1));
    // Both entries claim "menu" with different clips, so the clip name tells which entry was kept.
    const auto file = dir.Write("music.json", R"({"trackFadeoutTime": 2, "musicSceneList": [
        {"sceneId": "menu", "musicTrack": {"clips": ["a"], "loop": true}},
        {"sceneId": "menu", "musicTrack": {"clips": ["b"]}}]})");
    Engine::AudioClipLibrary clips(dir.Path(), true);
    const auto music = MusicSettings::Load(file, clips);
    EXPECT_EQ(music->TrackFadeoutTime, 2.0f);
    ASSERT_NE(music->GetAudioForCurrentScene("menu"), nullptr);
    EXPECT_EQ(music->GetAudioForCurrentScene("menu")->Clips.front()->Name, "a");
    // A scene id without an entry gives null, not some other scene's track, so callers have to be
    // ready for it.
    EXPECT_EQ(music->GetAudioForCurrentScene("match"), nullptr);
}

} // namespace
