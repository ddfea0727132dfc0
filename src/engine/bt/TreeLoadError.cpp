/*
 * Joins the details of a load error into one line of text, leaving out the key path or value when
 * it is empty.
 */
#include "engine/bt/TreeLoadError.h"

namespace Engine::BT {

// File "a.json", path "root.task", value "7" and problem "expected a task name" give "a.json:
// root.task: expected a task name (value: 7)".
static std::string Compose(const std::string& file, const std::string& path, const std::string& value,
                           const std::string& problem) {
    std::string m = file;
    if (!path.empty()) m += ": " + path;
    m += ": " + problem;
    if (!value.empty()) m += " (value: " + value + ")";
    return m;
}

TreeLoadError::TreeLoadError(std::string file, std::string keyPath, std::string value,
                             const std::string& problem)
    : std::runtime_error(Compose(file, keyPath, value, problem)), _file(std::move(file)),
      _keyPath(std::move(keyPath)), _value(std::move(value)) {}

} // namespace Engine::BT
