#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// A model file that cannot be used: which file, which key (a JSON path such as
// "primitives[2].size"), which value, and what is wrong with it.
class ModelError : public std::runtime_error {
public:
    ModelError(std::string file, std::string key, std::string value, const std::string& problem)
        : std::runtime_error(file + ": " + (key.empty() ? "" : key + ": ") + problem +
                             (value.empty() ? "" : " (value: " + value + ")")),
          File(std::move(file)), Key(std::move(key)), Value(std::move(value)) {}

    std::string File;
    std::string Key;
    std::string Value;
};

} // namespace Engine
