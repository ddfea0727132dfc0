#pragma once
// The few file-system calls a durable save makes, behind one interface so a
// test can stand in a file system that loses power between any two of them.
// Every call returns false and fills reason with the system's own words (for
// example "No such file or directory") when it fails; callers name the path.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class FileSystem {
public:
    using Handle = int;

    virtual ~FileSystem() = default;

    // The real file system (POSIX calls); shared, stateless.
    static FileSystem& Posix();

    virtual bool CreateDirectories(const std::filesystem::path& folder, std::string& reason) = 0;
    virtual bool Exists(const std::filesystem::path& path, bool& exists, std::string& reason) = 0;
    // Creates path, or empties it when it exists, for writing (mode 0600).
    virtual bool OpenForWriting(const std::filesystem::path& path, Handle& handle, std::string& reason) = 0;
    virtual bool OpenForReading(const std::filesystem::path& path, Handle& handle, std::string& reason) = 0;
    // Writes all of data at the end of what was written so far.
    virtual bool Write(Handle handle, std::string_view data, std::string& reason) = 0;
    // Appends the next piece of the file to contents; atEnd is set once nothing is left.
    virtual bool Read(Handle handle, std::string& contents, bool& atEnd, std::string& reason) = 0;
    // Makes what was written through handle durable.
    virtual bool Sync(Handle handle, std::string& reason) = 0;
    virtual bool Close(Handle handle, std::string& reason) = 0;
    // Replaces to (when it exists) with from, in one step.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& reason) = 0;
    virtual bool Remove(const std::filesystem::path& path, std::string& reason) = 0;
    // Makes the folder's entries (files created, renamed or removed in it) durable.
    virtual bool SyncDirectory(const std::filesystem::path& folder, std::string& reason) = 0;
};

} // namespace Engine
