/*
 * Keeps string preferences in a map that is filled from a JSON file at construction and written
 * back whole by Flush. Load hands any file it cannot use to KeepAside, which moves it out of the
 * way or, failing that, blocks later writes. Setters change only memory and the dirty flag, and
 * the destructor does not save, so callers must Flush to keep their changes.
 */
#include "engine/services/PreferencesStore.h"

#include "engine/services/AtomicFile.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Engine {

PreferencesStore::PreferencesStore(std::filesystem::path directory, std::string fileName)
    : PreferencesStore(FileSystem::Posix(), std::move(directory), std::move(fileName)) {}

PreferencesStore::PreferencesStore(FileSystem& fs, std::filesystem::path directory, std::string fileName)
    : _fs(&fs), _path(std::move(directory) / fileName) {
    Load();
}

PreferencesStore PreferencesStore::InMemory() {
    // The default constructor skips Load, so no file is looked for.
    PreferencesStore store;
    store._inMemory = true;
    return store;
}

void PreferencesStore::Load() {
    bool exists = false;
    std::string reason;
    // A failed check is not taken as "no file": a later Flush could then replace preferences that
    // are really there.
    if (!_fs->Exists(_path, exists, reason)) {
        KeepAside(reason);
        return;
    }
    if (!exists) return;
    std::string text;
    std::string error;
    if (!ReadWholeFile(*_fs, _path, text, error)) {
        KeepAside(error);
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        KeepAside(std::string("not JSON: ") + e.what());
        return;
    }
    if (!doc.is_object()) {
        KeepAside(std::string("top level is a JSON ") + doc.type_name() + ", not an object");
        return;
    }
    // Values are gathered in a local map first, so a bad entry cannot leave the store half filled.
    // With {"a": "1", "b": 2} the number rejects the whole file, and "a" is not kept either.
    std::map<std::string, std::string> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it->is_string()) {
            KeepAside("value of key \"" + it.key() + "\" is a JSON " + it->type_name() + ", not a string");
            return;
        }
        values.emplace(it.key(), it->get<std::string>());
    }
    _values = std::move(values);
}

void PreferencesStore::KeepAside(const std::string& reason) {
    std::filesystem::path aside = MakeAsidePath(*_fs, _path);
    std::string failure;
    // The file has to leave _path because the next successful write would replace it. If the
    // rename fails, _writeBlocked makes Flush refuse for the life of this store.
    if (!_fs->Rename(_path, aside, failure)) {
        _writeBlocked = true;
        spdlog::error("Preferences file {} is unreadable ({}) and could not be kept aside ({}); starting "
                      "empty and leaving the file untouched",
                      _path.string(), reason, failure);
        return;
    }
    _asidePath = aside;
    spdlog::error("Preferences file {} is unreadable ({}); kept it as {} and started empty", _path.string(),
                  reason, aside.string());
}

bool PreferencesStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void PreferencesStore::SetString(const std::string& key, std::string value) {
    // value is passed as a copy, so it is still intact for the comparison below when the key
    // already exists. Storing an equal value does not mark the store dirty.
    auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = std::move(value);
    }
    _dirty = true;
}

void PreferencesStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) != 0) _dirty = true;
}

std::vector<std::string> PreferencesStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values)
        keys.push_back(key);
    return keys;
}

bool PreferencesStore::Flush() {
    if (_inMemory) {
        _dirty = false;
        return true;
    }
    if (_writeBlocked) {
        _lastFlushError = _path.string() + " could not be read or kept aside at start and is not overwritten";
        spdlog::error("Preferences not saved: {}", _lastFlushError);
        return false;
    }
    bool exists = false;
    std::string reason;
    // An unchanged store is still written when its file is missing, or when Exists fails and
    // cannot tell.
    if (!_dirty && _fs->Exists(_path, exists, reason) && exists) return true;

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : _values)
        doc[key] = value;
    // Invalid UTF-8 (say, a name typed on a broken keyboard) must not make the
    // whole save fail: such bytes become U+FFFD.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::string error;
    if (!WriteFileAtomically(*_fs, _path, text, error)) {
        // _dirty is left as it was, so unsaved changes are tried again by the next Flush.
        _lastFlushError = error;
        spdlog::error("Preferences not saved: {}", error);
        return false;
    }
    _lastFlushError.clear();
    _dirty = false;
    return true;
}

} // namespace Engine
