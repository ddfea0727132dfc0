#pragma once
// The shape most designer-data targets share: the input replaces one shipped
// file in a private copy of the assets folder, the game's own loader reads the
// folder, and whatever it refuses must be a DataError naming a file (and the key
// path when the input is a JSON object and the error is about it).
#include "FuzzSupport.h"

#include <string>

namespace Fuzz {

template <class Load>
bool LoadWithFile(const std::string& relative, const std::uint8_t* data, std::size_t size, Load&& load) {
    const std::string_view input = Bytes(data, size);
    const std::filesystem::path file = ScratchAssets() / relative;
    // Every run overwrites the file, so the copy never needs restoring.
    WriteFile(file, input);
    try {
        load(ScratchAssets(), file);
        return true;
    } catch (const Engine::DataError& e) {
        // Errors about other files are allowed: the input may make a sound file
        // refer to something it no longer defines.
        const bool aboutInput = e.File() == file.string();
        ExpectNamed(e, "", aboutInput && IsJsonObject(input));
    } catch (const std::exception& e) {
        Finding(std::string("escaped as ") + typeid(e).name() + " instead of a DataError: " + e.what());
    }
    return false;
}

} // namespace Fuzz
