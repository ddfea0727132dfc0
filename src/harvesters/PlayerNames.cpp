/*
 * Reads and checks the name list, then deals names from a working copy that shrinks with each
 * draw.
 */
#include "harvesters/PlayerNames.h"

#include "engine/app/Random.h"
#include "progress/ContentNode.h"

namespace Harvesters {

PlayerNames PlayerNames::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    const nlohmann::json doc = Progress::ContentNode::ParseFile(name);
    Progress::ContentNode root(doc, name);
    root.ExpectObject();
    root.OnlyKeys({"maxLength", "names", "comment"});
    PlayerNames result;
    result._maxLength = root.Int("maxLength", result._maxLength);
    // The default passes this test, so failing it means the key is present and Required can find
    // it.
    if (result._maxLength <= 0) root.Required("maxLength").Fail("must be above 0");
    const Progress::ContentNode list = root.Required("names");
    list.ExpectArray();
    if (list.Size() == 0) list.Fail("the list needs at least one name");
    for (std::size_t i = 0; i < list.Size(); ++i)
        result._names.push_back(list.At(i).Id());
    return result;
}

std::string PlayerNames::Roll() {
    // A new pass starts from a fresh copy, which leaves _names whole.
    if (_rndList.empty()) _rndList = _names;
    if (_rndList.empty()) return {};
    // Upper bound count - 1 (exclusive): the entry at the end waits for the pass's last draw.
    const int count = static_cast<int>(_rndList.size());
    const int k = Engine::Random::Range(0, count - 1);
    std::string drawn = std::move(_rndList[static_cast<std::size_t>(k)]);
    // Erasing in place keeps the order, so the last entry stays last. With three names the draws
    // pick index 0 or 1, then 0, then the one left.
    _rndList.erase(_rndList.begin() + k);
    return drawn;
}

} // namespace Harvesters
