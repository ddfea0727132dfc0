// A procedural model (assets/models/*.json).
#include "AssetFileTarget.h"

#include "engine/render/ModelLibrary.h"

// Loads the input under one fixed model name into a library of its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile("models/truck.json", data, size,
                       [](const std::filesystem::path&, const std::filesystem::path& file) {
                           // Made anew for each input, so no model carries over to the next.
                           Engine::ModelLibrary library;
                           library.LoadFile(file);
                       });
    return 0;
}
