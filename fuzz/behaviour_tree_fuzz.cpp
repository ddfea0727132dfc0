// The rivals' behaviour tree (assets/ai/rival_tree.json): a tree that loads
// can be built for a rival.
#include "AssetFileTarget.h"

#include "ai/TreeLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile(AI::TreeLibrary::RivalTreeFile, data, size,
                       [](const std::filesystem::path&, const std::filesystem::path& file) {
                           auto library = AI::TreeLibrary::LoadFile(file);
                           if (!library->CreateTree()) Fuzz::Finding("a loaded tree file builds no tree");
                       });
    return 0;
}
