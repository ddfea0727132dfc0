#pragma once
// A designer-data file that cannot be used as it is. Thrown while content is
// loaded at start-up; main() prints what() and exits with code 2.
#include <stdexcept>
#include <string>

namespace Progress {

class ContentError : public std::runtime_error {
public:
    // what() reads "<file>: <keyPath>: <message>", e.g.
    // assets/levels.json: levels[3].plants[0].plantId: unknown plant "corn2"
    ContentError(std::string file, std::string keyPath, const std::string& message);

    const std::string& File() const { return _file; }
    const std::string& KeyPath() const { return _keyPath; }

private:
    std::string _file;
    std::string _keyPath;
};

} // namespace Progress
