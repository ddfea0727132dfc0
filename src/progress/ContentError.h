#pragma once
// A designer-data file of the game that cannot be used as it is. Thrown while
// content is loaded at start-up; main() prints what() and exits with code 2.
#include "engine/app/DataError.h"

#include <string>

namespace Progress {

class ContentError : public Engine::DataError {
public:
    // what() reads "<file>: <keyPath>: <message>", e.g.
    // assets/levels.json: levels[3].plants[0].plantId: unknown plant "corn2"
    // (the message names the value).
    ContentError(std::string file, std::string keyPath, const std::string& message)
        : Engine::DataError(std::move(file), std::move(keyPath), {}, message) {}
};

} // namespace Progress
