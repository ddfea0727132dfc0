/*
 * Replaces a file by writing a temporary one beside it, syncing and closing that, renaming it over
 * the target and then syncing the folders involved, so a crash midway does not leave a
 * half-written target. The first failing step fills error and ends the save. Reading loops until
 * the end of the file, and MakeAsidePath picks a free, time-stamped name next to a given path.
 * Overloads without a FileSystem use the Posix one.
 */
#include "engine/services/AtomicFile.h"

#include <ctime>
#include <vector>

namespace Engine {

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    return WriteFileAtomically(FileSystem::Posix(), path, contents, error);
}

bool WriteFileAtomically(FileSystem& fs, const std::filesystem::path& path, std::string_view contents,
                         std::string& error) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string reason;
    // Folders made here are entries of their parents, which must reach the disk
    // too, or the first save can vanish with its folder.
    std::vector<std::filesystem::path> made;
    // Must run before CreateDirectories, while missing folders can still be told apart. For
    // "a/b/save" with only "a" present, made becomes {"a/b"}. A level whose existence cannot be
    // determined counts as missing.
    for (std::filesystem::path level = folder; level.has_relative_path(); level = level.parent_path()) {
        bool exists = true;
        if (fs.Exists(level, exists, reason) && exists) break;
        made.push_back(level);
    }
    if (!fs.CreateDirectories(folder, reason)) {
        error = folder.string() + ": cannot create folder: " + reason;
        return false;
    }
    // One fixed temporary name: a leftover from a crash is simply overwritten.
    std::filesystem::path temp = path;
    // Staying in the target's folder keeps the rename within one directory.
    temp += ".tmp";
    FileSystem::Handle file{};
    if (!fs.OpenForWriting(temp, file, reason)) {
        error = temp.string() + ": cannot create: " + reason;
        return false;
    }
    bool ok = fs.Write(file, contents, reason);
    if (!ok) error = temp.string() + ": write failed: " + reason;
    // Synced before the rename; otherwise a crash could leave the new name on disk without its
    // data.
    if (ok && !fs.Sync(file, reason)) {
        ok = false;
        error = temp.string() + ": fsync failed: " + reason;
    }
    // Close comes first in the condition so that the handle is released even after a failure,
    // while the earlier error message is kept.
    if (!fs.Close(file, reason) && ok) {
        ok = false;
        error = temp.string() + ": close failed: " + reason;
    }
    std::string ignored;
    if (!ok) {
        fs.Remove(temp, ignored);
        return false;
    }
    if (!fs.Rename(temp, path, reason)) {
        error = path.string() + ": cannot replace: " + reason;
        fs.Remove(temp, ignored);
        return false;
    }
    // The rename itself is only durable once the folder's entry is on disk.
    made.insert(made.begin(), path);
    // With "a/b" newly made for "a/b/save", this syncs "a/b" and then "a".
    for (const auto& entry : made) {
        std::filesystem::path parent = entry.parent_path();
        if (parent.empty()) parent = ".";
        if (!fs.SyncDirectory(parent, reason)) {
            error = parent.string() + ": fsync of folder failed: " + reason;
            // The rename has already happened, so false here means the save may not be durable,
            // not that the old contents remain.
            return false;
        }
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error) {
    return ReadWholeFile(FileSystem::Posix(), path, contents, error);
}

bool ReadWholeFile(FileSystem& fs, const std::filesystem::path& path, std::string& contents,
                   std::string& error) {
    std::string reason;
    FileSystem::Handle file{};
    if (!fs.OpenForReading(path, file, reason)) {
        error = path.string() + ": cannot open: " + reason;
        return false;
    }
    // A failed open leaves the caller's contents untouched; a failed read does not.
    contents.clear();
    std::string ignored;
    for (bool atEnd = false; !atEnd;) {
        if (!fs.Read(file, contents, atEnd, reason)) {
            error = path.string() + ": read failed: " + reason;
            fs.Close(file, ignored);
            return false;
        }
    }
    fs.Close(file, ignored);
    return true;
}

std::filesystem::path MakeAsidePath(const std::filesystem::path& path) {
    return MakeAsidePath(FileSystem::Posix(), path);
}

std::filesystem::path MakeAsidePath(FileSystem& fs, const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path base = path;
    base += std::string(".unreadable-") + stamp;
    std::filesystem::path candidate = base;
    std::string ignored;
    // A name whose existence cannot be told is treated as free, as before; the
    // rename onto it then reports the trouble.
    for (int n = 1;; ++n) {
        bool exists = false;
        if (!fs.Exists(candidate, exists, ignored) || !exists) break;
        // Restarts from base so suffixes do not pile up: base, base-1, base-2. They are needed
        // when two names are made within the same second.
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace Engine
