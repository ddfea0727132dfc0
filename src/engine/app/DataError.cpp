/*
 * Builds the message once, at construction, and keeps file, key path and value separately for
 * callers.
 */
#include "engine/app/DataError.h"

namespace Engine {

namespace {
std::string Compose(const std::string& file, const std::string& keyPath, const std::string& value,
                    const std::string& problem) {
    std::string out = file;
    if (!keyPath.empty()) out += (out.empty() ? "" : ": ") + keyPath;
    out += (out.empty() ? "" : ": ") + problem;
    if (!value.empty()) out += " (value: " + value + ")";
    return out;
}
} // namespace

// Compose reads the strings before they are moved from, because the base class is initialized
// before the members.
DataError::DataError(std::string file, std::string keyPath, std::string value, const std::string& problem)
    : std::runtime_error(Compose(file, keyPath, value, problem)), _file(std::move(file)),
      _keyPath(std::move(keyPath)), _value(std::move(value)) {}

} // namespace Engine
