#pragma once
// A file system in memory that can lose power. It keeps, as a disk does, two
// states: what the program sees now, and what would be found after the power
// came back. File data reaches the second state only through Sync; a file
// created, renamed or removed reaches it only through SyncDirectory of its
// folder, except that a power cut may also let through any number of those
// folder changes, in the order they were made (journaling file systems do).
//
// A folder made by CreateDirectories is such a change in its parent folder.
//
// Every write, sync, rename, folder sync, creation and removal is one step.
// CutPowerAfter(n) cuts the power right after the n-th step: nothing changes
// any more and every later call fails. Survivors() lists each state the disk
// may then be found in.
#include "engine/services/FileSystem.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

class PowerCutFileSystem final : public Engine::FileSystem {
public:
    using Path = std::filesystem::path;

    // What is on the disk when the power is on again: files and folders.
    struct Disk {
        std::map<Path, std::string> Files;
        std::set<Path> Folders;
    };

    explicit PowerCutFileSystem(Disk disk = {}) {
        for (const Path& folder : disk.Folders)
            AddDurableFolders(folder);
        for (auto& [path, contents] : disk.Files) {
            int node = NewNode(contents);
            _nodes[node].Synced = contents;
            _live[path] = _durable[path] = node;
            AddDurableFolders(path.parent_path());
        }
    }

    void CutPowerAfter(size_t steps) {
        _cutAfter = steps;
        if (_steps >= steps) _powerOff = true;
    }
    size_t Steps() const { return _steps; }
    bool PowerIsOff() const { return _powerOff; }

    std::vector<Disk> Survivors() const {
        std::vector<Disk> out;
        for (size_t kept = 0; kept <= _pending.size(); ++kept) {
            std::map<Path, int> entries = _durable;
            Disk disk;
            disk.Folders = _durableFolders;
            for (size_t i = 0; i < kept; ++i)
                Apply(_pending[i], entries, disk.Folders);
            // A file or folder whose folder did not make it is gone with it.
            for (auto it = disk.Folders.begin(); it != disk.Folders.end();)
                if (*it != it->parent_path() && disk.Folders.count(it->parent_path()) == 0)
                    it = disk.Folders.erase(it);
                else
                    ++it;
            for (const auto& [path, node] : entries)
                if (disk.Folders.count(path.parent_path()) != 0) disk.Files[path] = _nodes.at(node).Synced;
            out.push_back(std::move(disk));
        }
        return out;
    }

    bool CreateDirectories(const Path& folder, std::string& reason) override {
        if (PowerOff(reason)) return false;
        if (folder.empty() || _folders.count(folder) != 0) return true;
        if (_live.count(folder) != 0) {
            reason = "File exists";
            return false;
        }
        if (folder.parent_path() != folder && !CreateDirectories(folder.parent_path(), reason)) return false;
        if (PowerOff(reason)) return false;
        _folders.insert(folder);
        _pending.push_back({std::nullopt, folder, 0, true});
        Step();
        return true;
    }

    bool Exists(const Path& path, bool& exists, std::string& reason) override {
        if (PowerOff(reason)) return false;
        exists = _live.count(path) != 0 || _folders.count(path) != 0;
        return true;
    }

    bool OpenForWriting(const Path& path, Handle& handle, std::string& reason) override {
        if (PowerOff(reason)) return false;
        if (_folders.count(path.parent_path()) == 0 || _folders.count(path) != 0) {
            reason = "No such file or directory";
            return false;
        }
        auto it = _live.find(path);
        int node;
        if (it != _live.end()) {
            node = it->second;
            _nodes[node].Data.clear();
        } else {
            node = NewNode({});
            _live[path] = node;
            _pending.push_back({std::nullopt, path, node});
        }
        handle = NewHandle(node);
        Step();
        return true;
    }

    bool OpenForReading(const Path& path, Handle& handle, std::string& reason) override {
        if (PowerOff(reason)) return false;
        auto it = _live.find(path);
        if (it == _live.end()) {
            reason = "No such file or directory";
            return false;
        }
        handle = NewHandle(it->second);
        return true;
    }

    bool Write(Handle handle, std::string_view data, std::string& reason) override {
        if (PowerOff(reason)) return false;
        _nodes[_handles.at(handle).Node].Data.append(data);
        Step();
        return true;
    }

    bool Read(Handle handle, std::string& contents, bool& atEnd, std::string& reason) override {
        if (PowerOff(reason)) return false;
        OpenFile& file = _handles.at(handle);
        const std::string& data = _nodes[file.Node].Data;
        // Small pieces, so that reading in a loop is exercised.
        size_t n = std::min<size_t>(7, data.size() - file.ReadAt);
        contents.append(data, file.ReadAt, n);
        file.ReadAt += n;
        atEnd = n == 0;
        return true;
    }

    bool Sync(Handle handle, std::string& reason) override {
        if (PowerOff(reason)) return false;
        Node& node = _nodes[_handles.at(handle).Node];
        node.Synced = node.Data;
        Step();
        return true;
    }

    bool Close(Handle handle, std::string& reason) override {
        _handles.erase(handle);
        return !PowerOff(reason);
    }

    bool Rename(const Path& from, const Path& to, std::string& reason) override {
        if (PowerOff(reason)) return false;
        auto it = _live.find(from);
        if (it == _live.end()) {
            reason = "No such file or directory";
            return false;
        }
        int node = it->second;
        _live.erase(it);
        _live[to] = node;
        _pending.push_back({from, to, node});
        Step();
        return true;
    }

    bool Remove(const Path& path, std::string& reason) override {
        if (PowerOff(reason)) return false;
        if (_live.erase(path) == 0) {
            reason = "No such file or directory";
            return false;
        }
        _pending.push_back({path, std::nullopt, 0});
        Step();
        return true;
    }

    bool SyncDirectory(const Path& folder, std::string& reason) override {
        if (PowerOff(reason)) return false;
        std::vector<Change> still;
        for (const Change& change : _pending) {
            const Path& named = change.To ? *change.To : *change.From;
            if (named.parent_path() == folder)
                Apply(change, _durable, _durableFolders);
            else
                still.push_back(change);
        }
        _pending = std::move(still);
        Step();
        return true;
    }

private:
    struct Node {
        std::string Data;
        std::string Synced;
    };
    struct OpenFile {
        int Node;
        size_t ReadAt = 0;
    };
    // One change to a folder's entries: a creation (no From), a removal (no
    // To) or a rename.
    struct Change {
        std::optional<Path> From;
        std::optional<Path> To;
        int Node;
        bool Folder = false;
    };

    static void Apply(const Change& change, std::map<Path, int>& entries, std::set<Path>& folders) {
        if (change.Folder) {
            folders.insert(*change.To);
            return;
        }
        if (change.From) entries.erase(*change.From);
        if (change.To) entries[*change.To] = change.Node;
    }

    bool PowerOff(std::string& reason) const {
        if (_powerOff) reason = "Input/output error (power cut)";
        return _powerOff;
    }
    void Step() {
        ++_steps;
        if (_cutAfter && _steps >= *_cutAfter) _powerOff = true;
    }
    int NewNode(std::string data) {
        _nodes.push_back({std::move(data), {}});
        return static_cast<int>(_nodes.size() - 1);
    }
    Handle NewHandle(int node) {
        _handles[_nextHandle] = {node};
        return _nextHandle++;
    }
    void AddDurableFolders(Path folder) {
        for (; !folder.empty(); folder = folder.parent_path()) {
            _folders.insert(folder);
            _durableFolders.insert(folder);
            if (folder == folder.parent_path()) break;
        }
    }

    std::vector<Node> _nodes;
    std::map<Path, int> _live;
    std::map<Path, int> _durable;
    std::vector<Change> _pending;
    std::set<Path> _folders;
    std::set<Path> _durableFolders;
    std::map<Handle, OpenFile> _handles;
    Handle _nextHandle = 3;
    size_t _steps = 0;
    std::optional<size_t> _cutAfter;
    bool _powerOff = false;
};

} // namespace TestSupport
