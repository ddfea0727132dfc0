// A skin group file (assets/skins/<group>.json), read with the list of groups.
// The list is cut to the default group and the fuzzed one: the loader reads
// groups in list order, and the six others would only make every run slower.
#include "AssetFileTarget.h"

#include "progress/SkinGroupList.h"

#include <nlohmann/json.hpp>

#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path list =
        Fuzz::ScratchAssets() / Progress::SkinGroupList::Folder / Progress::SkinGroupList::ListFile;
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(list));
    doc["skinGroups"] = {"default", "comet"};
    doc["defaultSkinGroup"] = "default";
    Fuzz::WriteFile(list, doc.dump(1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::LoadWithFile("skins/comet.json", data, size,
                       [](const std::filesystem::path& assets, const std::filesystem::path&) {
                           Progress::SkinGroupList list;
                           Progress::SkinGroupList::Load(assets / Progress::SkinGroupList::Folder, list);
                       });
    return 0;
}
