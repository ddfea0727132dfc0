#pragma once
// A position inside a designer-data JSON file that knows its file and key path,
// so every check can fail with "<file>: <path>: <what is wrong>".
#include "progress/ContentError.h"

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Progress {

class ContentNode {
public:
    ContentNode(const nlohmann::json& value, std::string file, std::string path = {})
        : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

    // Parses a whole file; a missing file or invalid JSON is a ContentError.
    static nlohmann::json ParseFile(const std::string& file);

    const nlohmann::json& Value() const { return *_value; }
    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }

    [[noreturn]] void Fail(const std::string& message) const;
    // The value as short JSON text for messages ("corn2", 12, {...}).
    std::string Shown() const;

    // Object access. Required fails when the key is missing.
    bool Has(const char* key) const;
    ContentNode Required(const char* key) const;
    // Fails on any key not in allowed: a misspelt key must not silently fall back.
    void OnlyKeys(std::initializer_list<const char*> allowed) const;

    // Array access.
    std::size_t Size() const;
    ContentNode At(std::size_t index) const;

    // Typed reads of this value; a wrong type fails naming the expected type.
    std::string String() const;
    // A string that must not be empty.
    std::string Id() const;
    bool Bool() const;
    int Int() const;
    std::int64_t Long() const;
    float Float() const;
    // A colour text "#RRGGBB" or "#RRGGBBAA" as RGBA in [0, 1].
    glm::vec4 Color() const;
    void ExpectObject() const;
    void ExpectArray() const;

    // Optional members: the fallback when the key is absent.
    std::string String(const char* key, const std::string& fallback) const;
    bool Bool(const char* key, bool fallback) const;
    int Int(const char* key, int fallback) const;
    std::int64_t Long(const char* key, std::int64_t fallback) const;
    float Float(const char* key, float fallback) const;

private:
    const nlohmann::json* _value;
    std::string _file;
    std::string _path;
};

} // namespace Progress
