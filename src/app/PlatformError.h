#pragma once
// The platform cannot give the game what it needs (no display, no usable GL
// context, a build without a window). main() prints it and exits with code 1.
#include <stdexcept>
#include <string>

namespace App {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace App
