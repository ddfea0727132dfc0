#pragma once
// Stored preferences: key/value strings kept in one JSON object in one file in
// the per-user data folder. Changes live in memory until Flush(), which writes
// the whole file durably (see AtomicFile.h).
#include "engine/services/FileSystem.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class PreferencesStore {
public:
    static constexpr const char* DefaultFileName = "preferences.json";

    // Opens the store kept in directory/fileName and reads what is there. A file
    // that cannot be read or is not a JSON object of strings is renamed aside
    // (MakeAsidePath), one error is logged and the store starts empty.
    explicit PreferencesStore(std::filesystem::path directory, std::string fileName = DefaultFileName);
    // The same on another file system, which must outlive the store.
    PreferencesStore(FileSystem& fs, std::filesystem::path directory, std::string fileName = DefaultFileName);
    // A store that never touches the disk: for tests and tools.
    static PreferencesStore InMemory();

    bool HasKey(const std::string& key) const;
    // The value under key, or fallback when absent.
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    // All keys, sorted.
    std::vector<std::string> Keys() const;

    // Writes the store to disk when it changed (or the file does not exist yet).
    // Returns false, logging the reason, when the write failed or is refused.
    bool Flush();

    bool IsDirty() const { return _dirty; }
    bool IsInMemory() const { return _inMemory; }
    const std::filesystem::path& FilePath() const { return _path; }
    // Where an unreadable file found at open was kept; empty when there was none.
    const std::filesystem::path& SetAsidePath() const { return _asidePath; }
    // True when the file on disk could neither be read nor kept aside: Flush then
    // refuses to overwrite it, so nothing is lost without anyone knowing.
    bool WriteBlocked() const { return _writeBlocked; }
    // Why the last Flush failed; empty when it succeeded.
    const std::string& LastFlushError() const { return _lastFlushError; }

private:
    PreferencesStore() = default;
    void Load();
    void KeepAside(const std::string& reason);

    FileSystem* _fs = &FileSystem::Posix();
    std::filesystem::path _path;
    std::map<std::string, std::string> _values;
    std::filesystem::path _asidePath;
    bool _inMemory = false;
    bool _dirty = false;
    bool _writeBlocked = false;
    std::string _lastFlushError;
};

} // namespace Engine
