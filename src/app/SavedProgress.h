#pragma once
// The figures of a saved game that must never go backwards (matches started,
// plants collected towards the next field, the last open field), the line a
// completed save is reported with (--save-report), and the check of a data
// folder's saved game (--check-save). Both are test hooks for the kill loop
// (scripts/crashloop, docs/test-hooks.md).
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Progress {
struct GameDataSaveObject;
}

namespace App {

struct SavedProgress {
    int Sessions = 0;
    // Plants towards the next unlock plus those of a match not yet credited:
    // the next start credits the latter, so together they never shrink until a
    // field is unlocked (which clears them and moves LastOpenLevelId on).
    std::int64_t Plants = 0;
    std::string Level;

    static SavedProgress Of(const Progress::GameDataSaveObject& data);
    // One JSON line: the members of head, then "sessions", "plants" and "level".
    std::string ToJson(nlohmann::ordered_json head = nlohmann::ordered_json::object()) const;
};

// Appends one line to file in a single write, so a process killed at any
// moment leaves whole lines only (at most the last one missing). Returns false
// when the file cannot be opened or written.
bool AppendLine(const std::filesystem::path& file, const std::string& line);

// --check-save: reads the saved game of the data folder the way a start does
// and prints one JSON line: "ok", "problem" (why it is not, or empty), "stored"
// (whether there was a file) and the figures. Exit code 0 when it reads
// cleanly, 1 when the file or the record is unreadable (the store then keeps
// it aside, as a start would).
int RunSaveCheck(const CommandLine& options);

} // namespace App
