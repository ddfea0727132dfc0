/*
 * Loads the sound events from one JSON file and finds the named ones on request. Load fills the
 * fixed events from required keys, then the optional pitch offsets and named events, and last
 * checks the plants' sound names against what it has just read.
 */
#include "presentation/SFXSettings.h"

#include "engine/app/DataError.h"
#include "presentation/AudioEventReader.h"
#include "progress/ContentNode.h"
#include "progress/PlantData.h"

namespace Presentation {

// The transparent comparator of the map allows a search by string_view without building a string.
// The pointer refers to the map's own entry, so it must not be used after the settings are gone.
const Engine::AudioEvent* SFXSettings::FindEvent(std::string_view name) const {
    const auto found = _events.find(name);
    return found == _events.end() ? nullptr : &found->second;
}

std::unique_ptr<SFXSettings> SFXSettings::Load(const std::filesystem::path& file,
                                               Engine::AudioClipLibrary& clips,
                                               const std::deque<Progress::PlantData>& plants,
                                               const std::string& plantsFile) {
    const nlohmann::json doc = Progress::ContentNode::ParseFile(file.string());
    const Progress::ContentNode root(doc, file.string());
    root.ExpectObject();
    root.OnlyKeys({"buttonClick", "harvesterExplosion", "plantFliedSFX", "playLevelUp", "gameOverPopup",
                   "unlockedLevel", "sheafCollected", "harvesterFell", "giftOpen", "boosterSpawned",
                   "boosterPickedUp", "pitchAdjustments", "engineSound", "events"});
    auto s = std::make_unique<SFXSettings>();
    // Pairs each required key with the member it fills, so one loop reads them all. A new event
    // needs a row here and its key in the OnlyKeys list above, or the file is refused.
    const std::pair<const char*, Engine::AudioEvent*> fields[] = {
        {"buttonClick", &s->_buttonClick},
        {"harvesterExplosion", &s->_harvesterExplosion},
        {"plantFliedSFX", &s->_plantFliedSFX},
        {"playLevelUp", &s->_playLevelUp},
        {"gameOverPopup", &s->_gameOverPopup},
        {"unlockedLevel", &s->_unlockedLevel},
        {"sheafCollected", &s->_sheafCollected},
        {"harvesterFell", &s->_harvesterFell},
        {"giftOpen", &s->_giftOpen},
        {"boosterSpawned", &s->_boosterSpawned},
        {"boosterPickedUp", &s->_boosterPickedUp},
        {"engineSound", &s->_engineSound}};
    for (const auto& [key, event] : fields)
        *event = ReadAudioEvent(root.Required(key), clips);
    // Without this key the five default offsets, -0.2 to 0.2, stay in force; with it they are
    // replaced, not extended.
    if (root.Has("pitchAdjustments")) {
        const Progress::ContentNode list = root.Required("pitchAdjustments");
        list.ExpectArray();
        if (list.Size() == 0) list.Fail("needs at least one pitch offset");
        s->_pitchAdjustments.clear();
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const float v = list.At(i).Float();
            // The lower bound is excluded and the upper one included: -1 fails, while -0.9 and 2
            // pass.
            if (v <= -1.0f || v > 2.0f)
                list.At(i).Fail("a pitch offset must be above -1 and at most 2, found " + list.At(i).Shown());
            s->_pitchAdjustments.push_back(v);
        }
    }
    if (root.Has("events")) {
        const Progress::ContentNode events = root.Required("events");
        events.ExpectObject();
        for (const auto& [name, value] : events.Value().items())
            s->_events.emplace(name, ReadAudioEvent(events.Required(name.c_str()), clips));
    }
    // Comes after the events are read, because FindEvent searches them. The index goes into the
    // error so that it points into the plants file: an unknown sound on the third plant is
    // reported as plants[2].gatherSound. An empty name means no sound and passes.
    for (std::size_t i = 0; i < plants.size(); ++i) {
        const std::string& sound = plants[i].GatherSound();
        if (!sound.empty() && !s->FindEvent(sound))
            throw Engine::DataError(plantsFile, "plants[" + std::to_string(i) + "].gatherSound", sound,
                                    "no such sound in the events of " + file.string());
    }
    return s;
}

} // namespace Presentation
