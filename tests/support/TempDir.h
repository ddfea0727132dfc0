#pragma once
// A fresh folder under the system temp folder, removed with everything in it
// when the fixture goes out of scope.
#include <filesystem>
#include <string>

namespace TestSupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Writes text to Path()/name and returns the full path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;
    // Reads Path()/name (or an absolute path) whole; empty when missing.
    std::string Read(const std::filesystem::path& name) const;

private:
    std::filesystem::path _path;
};

} // namespace TestSupport
