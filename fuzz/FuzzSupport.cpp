/*
 * Gives each fuzzing process its own scratch folders and turns a broken loader promise into an
 * abort. The folders are made on first request, carry the process id in their names, and are held
 * by one static object whose destructor removes them at normal exit. ExpectNamed tests a caught
 * DataError step by step and ends in Finding at the first failure, so its return means the refusal
 * passed.
 */
#include "FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

namespace {

// A finding aborts, so its process never removes its scratch folders: the next
// process removes those whose process is gone.
void RemoveStaleScratch(const std::filesystem::path& base) {
    const std::string prefix = "cropchain-fuzz-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 only probes: ESRCH means no such process, while EPERM means a live one of
        // another user, whose folder stays. "cropchain-fuzz-4321-assets" parses to 4321; a name
        // without digits there gives 0, which kill would take as the caller's own process group.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

std::filesystem::path MakeScratch(const char* what) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (const char* shm = "/dev/shm"; std::filesystem::is_directory(shm)) base = shm;
    static const bool swept = (RemoveStaleScratch(base), true);
    (void)swept;
    std::filesystem::path dir = base / ("cropchain-fuzz-" + std::to_string(::getpid()) + "-" + what);
    // A leftover folder under this process's own reused id survives the sweep, since that id is
    // alive.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct Scratch {
    std::filesystem::path Assets;
    std::filesystem::path Empty;
    ~Scratch() {
        // The error code keeps remove_all from throwing out of a destructor; an empty path is a
        // folder never requested.
        std::error_code ec;
        if (!Assets.empty()) std::filesystem::remove_all(Assets, ec);
        if (!Empty.empty()) std::filesystem::remove_all(Empty, ec);
    }
};

Scratch& TheScratch() {
    static Scratch s;
    return s;
}

} // namespace

void Finding(const std::string& what) {
    std::fprintf(stderr, "\n== fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

const std::filesystem::path& ShippedAssets() {
    static const std::filesystem::path dir = CROPCHAIN_FUZZ_ASSETS;
    return dir;
}

const std::filesystem::path& ScratchAssets() {
    Scratch& s = TheScratch();
    if (s.Assets.empty()) {
        s.Assets = MakeScratch("assets");
        std::filesystem::copy(ShippedAssets(), s.Assets, std::filesystem::copy_options::recursive);
    }
    return s.Assets;
}

const std::filesystem::path& ScratchDir() {
    Scratch& s = TheScratch();
    if (s.Empty.empty()) s.Empty = MakeScratch("data");
    return s.Empty;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Finding("cannot write the scratch file " + file.string());
}

void ExpectNamed(const Engine::DataError& error, const std::string& file, bool requireKeyPath) {
    const std::string what = std::string(error.what()) + " [file '" + error.File() + "', key path '" +
                             error.KeyPath() + "', value '" + error.Value() + "', " + typeid(error).name() +
                             "]";
    if (error.File().empty()) Finding("a refusal that names no file: " + what);
    if (!file.empty() && error.File().find(file) == std::string::npos)
        Finding("a refusal that names " + error.File() + " instead of " + file + ": " + what);
    if (requireKeyPath && error.KeyPath().empty() && what.find("missing \"") == std::string::npos)
        Finding("a refusal that names no key path: " + what);
    // The message must exceed the file name by more than two characters: for "a.json" (6), 8
    // characters are a finding and 9 pass.
    if (std::string_view(error.what()).size() <= error.File().size() + 2)
        Finding("a refusal that says nothing: " + what);
}

bool IsJsonObject(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // result is false.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    return doc.is_object();
}

} // namespace Fuzz
