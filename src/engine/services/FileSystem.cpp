/*
 * Implements the FileSystem interface with POSIX calls and std::filesystem. Handles are plain file
 * descriptors that the caller must close. The class holds no state, so one shared instance serves
 * all callers.
 */
#include "engine/services/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace Engine {

namespace {

// Must run straight after the failed call, before another call can change errno.
std::string SystemReason() {
    return std::strerror(errno);
}

class PosixFileSystem final : public FileSystem {
public:
    bool CreateDirectories(const std::filesystem::path& folder, std::string& reason) override {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The result comes from ec because create_directories also returns false when the folder
        // already exists.
        if (ec) reason = ec.message();
        return !ec;
    }

    // A missing path is not a failure: the call returns true with exists set to false.
    bool Exists(const std::filesystem::path& path, bool& exists, std::string& reason) override {
        std::error_code ec;
        exists = std::filesystem::exists(path, ec);
        if (ec) reason = ec.message();
        return !ec;
    }

    bool OpenForWriting(const std::filesystem::path& path, Handle& handle, std::string& reason) override {
        return Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, handle, reason);
    }

    bool OpenForReading(const std::filesystem::path& path, Handle& handle, std::string& reason) override {
        return Open(path, O_RDONLY | O_CLOEXEC, handle, reason);
    }

    bool Write(Handle handle, std::string_view data, std::string& reason) override {
        while (!data.empty()) {
            // write may take fewer bytes than asked, so the loop goes on with the rest: 4096 of
            // 10000 written leaves 5904. A signal before any byte was written just repeats the
            // call.
            ssize_t n = ::write(handle, data.data(), data.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                reason = SystemReason();
                return false;
            }
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    // Delivers at most one buffer per call, so the caller repeats until atEnd. A 40000-byte
    // regular file typically arrives as 16384, 16384 and 7232 bytes, and a fourth call reads 0 and
    // sets atEnd.
    bool Read(Handle handle, std::string& contents, bool& atEnd, std::string& reason) override {
        char buffer[16384];
        for (;;) {
            ssize_t n = ::read(handle, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                reason = SystemReason();
                return false;
            }
            atEnd = n == 0;
            contents.append(buffer, static_cast<size_t>(n));
            return true;
        }
    }

    bool Sync(Handle handle, std::string& reason) override {
        if (::fsync(handle) == 0) return true;
        reason = SystemReason();
        return false;
    }

    bool Close(Handle handle, std::string& reason) override {
        // Not repeated on EINTR: Linux has freed the descriptor by then, and its number may
        // already belong to another file.
        if (::close(handle) == 0) return true;
        reason = SystemReason();
        return false;
    }

    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& reason) override {
        // Replacing in one step works only within one file system; across two, rename fails.
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        reason = SystemReason();
        return false;
    }

    bool Remove(const std::filesystem::path& path, std::string& reason) override {
        if (::unlink(path.c_str()) == 0) return true;
        reason = SystemReason();
        return false;
    }

    bool SyncDirectory(const std::filesystem::path& folder, std::string& reason) override {
        // Some file systems do not let a folder be opened; there is then nothing
        // more we can do for the rename, and the save still stands.
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return true;
        bool synced = ::fsync(fd) == 0;
        // Read before close, which may overwrite errno.
        if (!synced) reason = SystemReason();
        ::close(fd);
        return synced;
    }

private:
    static bool Open(const std::filesystem::path& path, int flags, Handle& handle, std::string& reason) {
        // The mode matters only when O_CREAT makes a new file; an existing one keeps its
        // permissions.
        handle = ::open(path.c_str(), flags, 0600);
        if (handle >= 0) return true;
        reason = SystemReason();
        return false;
    }
};

} // namespace

FileSystem& FileSystem::Posix() {
    static PosixFileSystem posix;
    return posix;
}

} // namespace Engine
