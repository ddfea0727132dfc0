/*
 * Condenses a saved game into a few figures, writes them as JSON and appends lines to a report
 * file. RunSaveCheck ties this to a real data folder: it opens the store, lets GameData load from
 * it, and prints the figures with a verdict. GameData holds the store as a static pointer, so it
 * is set before Create and cleared before the local store goes away.
 */
#include "app/SavedProgress.h"

#include "app/GameApp.h"
#include "engine/services/PreferencesStore.h"
#include "progress/GameData.h"
#include "progress/GameDataSaveObject.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

namespace App {

SavedProgress SavedProgress::Of(const Progress::GameDataSaveObject& data) {
    SavedProgress p;
    p.Sessions = data.TotalSessionsPlayed;
    // Counts of 30 and 12 in the first list and 5 in the second give 47.
    for (const auto* list : {&data.HarvestedPlantsData, &data.NonTransferredPlants})
        for (const Progress::PlantMetaData& e : *list)
            p.Plants += e.count;
    p.Level = data.LastOpenLevelId;
    return p;
}

std::string SavedProgress::ToJson(nlohmann::ordered_json j) const {
    j["sessions"] = Sessions;
    j["plants"] = Plants;
    j["level"] = Level;
    return j.dump();
}

bool AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string text = line + "\n";
    ssize_t n;
    // A signal before anything was written gives EINTR and a retry. A short write is not
    // continued, since a second write could land after another process's line: 10 of 12 bytes
    // returns false.
    do
        n = ::write(fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    const bool ok = n == static_cast<ssize_t>(text.size());
    // close comes first in the condition, so the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

int RunSaveCheck(const CommandLine& options) {
    const std::filesystem::path dir = GameApp::ResolveDataDir(options);
    const std::filesystem::path file = dir / Engine::PreferencesStore::DefaultFileName;
    std::error_code ec;
    // Asked before the store is opened, because opening may set the file aside.
    const bool stored = std::filesystem::exists(file, ec);
    std::string problem;
    Engine::PreferencesStore store(dir);
    if (store.WriteBlocked())
        problem = file.string() + " can neither be read nor kept aside";
    else if (!store.SetAsidePath().empty())
        problem = file.string() + " is unreadable (kept aside as " + store.SetAsidePath().string() + ")";
    // Snapshot taken before Create, so that only a record set aside by this load counts as a
    // problem, not one kept from an earlier run.
    const std::vector<std::string> before = store.Keys();
    Progress::GameData::SetPreferences(&store);
    Progress::GameData::Create();
    if (problem.empty())
        for (const std::string& key : store.Keys())
            if (key.rfind(Progress::GameData::UnreadableKeyPrefix, 0) == 0 &&
                std::find(before.begin(), before.end(), key) == before.end())
                problem = "the saved game under \"" + std::string(Progress::GameData::StorageKey) + "\" in " +
                          file.string() + " is unreadable";
    nlohmann::ordered_json head;
    head["ok"] = problem.empty();
    head["problem"] = problem;
    head["stored"] = stored;
    std::cout << SavedProgress::Of(Progress::GameData::Data()).ToJson(std::move(head)) << std::endl;
    Progress::GameData::SetPreferences(nullptr);
    return problem.empty() ? 0 : 1;
}

} // namespace App
