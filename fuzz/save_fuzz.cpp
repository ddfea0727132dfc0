// The saved-game text stored under "gamedata": whatever is stored, loading
// never throws, and a loaded record re-saves to a text that loads back to the
// same record (the save is a fixed point after one load).
#include "FuzzSupport.h"

#include "engine/services/PreferencesStore.h"
#include "progress/GameData.h"

#include <spdlog/spdlog.h>

namespace {

// Loads text as the stored record and saves it again; returns the saved text.
// unreadable tells whether the load kept the text aside as (partly) unreadable.
std::string LoadAndSave(const std::string& text, bool& unreadable) {
    Engine::PreferencesStore store = Engine::PreferencesStore::InMemory();
    store.SetString(Progress::GameData::StorageKey, text);
    Progress::GameData::ResetForTests();
    Progress::GameData::SetPreferences(&store);
    try {
        Progress::GameData::GetOrCreateInstance();
        if (!Progress::GameData::Save()) Fuzz::Finding("saving to memory failed");
    } catch (const std::exception& e) {
        Fuzz::Finding(std::string("loading or saving the record threw: ") + e.what());
    }
    unreadable = store.Keys().size() > 1;
    std::string saved = store.GetString(Progress::GameData::StorageKey);
    Progress::GameData::ResetForTests();
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(Fuzz::Bytes(data, size));
    bool unreadable = false;
    const std::string first = LoadAndSave(text, unreadable);
    if (first.empty()) Fuzz::Finding("nothing was saved");
    bool again = false;
    const std::string second = LoadAndSave(first, again);
    if (again) Fuzz::Finding("the game's own save reads back as unreadable: " + first.substr(0, 200));
    if (second != first)
        Fuzz::Finding("a re-saved record differs:\n  " + first.substr(0, 400) + "\n  " +
                      second.substr(0, 400));
    return 0;
}
