/*
 * Joins file, key path and message into one line with ": " between them.
 */
#include "progress/ContentError.h"

namespace Progress {

namespace {
std::string Compose(const std::string& file, const std::string& keyPath, const std::string& message) {
    std::string out = file;
    if (!keyPath.empty()) out += ": " + keyPath;
    return out + ": " + message;
}
} // namespace

ContentError::ContentError(std::string file, std::string keyPath, const std::string& message)
    : std::runtime_error(Compose(file, keyPath, message)), _file(std::move(file)),
      _keyPath(std::move(keyPath)) {}

} // namespace Progress
