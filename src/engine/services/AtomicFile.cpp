#include "engine/services/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace {

std::string SystemReason() {
    return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    namespace fs = std::filesystem;
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": cannot create folder: " + ec.message();
        return false;
    }
    // One fixed temporary name: a leftover from a crash is simply overwritten.
    fs::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = temp.string() + ": cannot create: " + SystemReason();
        return false;
    }
    bool ok = WriteAll(fd, contents);
    if (!ok) error = temp.string() + ": write failed: " + SystemReason();
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = temp.string() + ": fsync failed: " + SystemReason();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = temp.string() + ": close failed: " + SystemReason();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = path.string() + ": cannot replace: " + SystemReason();
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder's entry is on disk.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        bool synced = ::fsync(dirFd) == 0;
        ::close(dirFd);
        if (!synced) {
            error = folder.string() + ": fsync of folder failed: " + SystemReason();
            return false;
        }
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path.string() + ": cannot open: " + SystemReason();
        return false;
    }
    contents.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path.string() + ": read failed: " + SystemReason();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::filesystem::path MakeAsidePath(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path base = path;
    base += std::string(".unreadable-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace Engine
