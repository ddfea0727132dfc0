// The list of skin groups and gradients (assets/skins/skin_groups.json).
#include "AssetFileTarget.h"

#include "progress/SkinGroupList.h"

// Loads the input as the group list by way of the skins folder, filling a new list on every run so
// no groups stay from the last input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile("skins/skin_groups.json", data, size,
                       [](const std::filesystem::path& assets, const std::filesystem::path&) {
                           Progress::SkinGroupList list;
                           Progress::SkinGroupList::Load(assets / Progress::SkinGroupList::Folder, list);
                       });
    return 0;
}
