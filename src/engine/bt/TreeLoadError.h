#pragma once
// A behaviour-tree asset that cannot be used: names the file, the key path
// inside it and the offending value.
#include <stdexcept>
#include <string>

namespace Engine::BT {

class TreeLoadError : public std::runtime_error {
public:
    TreeLoadError(std::string file, std::string keyPath, std::string value, const std::string& problem);

    const std::string& File() const { return _file; }
    // e.g. "root.children[1].params.ScanDistance"; empty for the whole file.
    const std::string& KeyPath() const { return _keyPath; }
    // The offending value as JSON text (shortened); empty when there is none.
    const std::string& Value() const { return _value; }

private:
    std::string _file, _keyPath, _value;
};

} // namespace Engine::BT
