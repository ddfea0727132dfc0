#pragma once
// Designer data that cannot be used: which file, where in it (a key path such
// as "levels[3].plants[0].plantId", empty for the whole file), the offending
// value and what is wrong with it. Every loader of designer data throws this
// type (or one derived from it); the game refuses to start on it.
#include <stdexcept>
#include <string>

namespace Engine {

class DataError : public std::runtime_error {
public:
    // what() reads "<file>: <keyPath>: <problem> (value: <value>)"; the parts
    // that are empty are left out.
    DataError(std::string file, std::string keyPath, std::string value, const std::string& problem);

    const std::string& File() const { return _file; }
    const std::string& KeyPath() const { return _keyPath; }
    // The offending value as the file spells it (shortened); empty when there is none.
    const std::string& Value() const { return _value; }

private:
    std::string _file;
    std::string _keyPath;
    std::string _value;
};

} // namespace Engine
