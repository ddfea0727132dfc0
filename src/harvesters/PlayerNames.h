#pragma once
// The rivals' display names (designer data under assets/names/). Names are
// drawn without repeats until the list is used up; the last entry of the list
// is only ever drawn as the last of its pass, so the designer can park a name
// that should come up rarely at the end.
#include <filesystem>
#include <string>
#include <vector>

namespace Harvesters {

class PlayerNames {
public:
    // The designer file, relative to the assets folder.
    static constexpr const char* DefaultFile = "names/player_names.json";

    PlayerNames() = default;
    explicit PlayerNames(std::vector<std::string> names) : _names(std::move(names)) {}

    // Reads {"maxLength": 20, "names": [..]}; every error names the file, the
    // key and the value (Progress::ContentError). The list may not be empty.
    static PlayerNames LoadFile(const std::filesystem::path& file);

    // Longest name the designer means to use; an editing aid, not enforced.
    int _maxLength = 20;

    const std::vector<std::string>& Names() const { return _names; }
    // Draws the next name from the shared random generator; empty only when
    // the list is empty.
    std::string Roll();

private:
    std::vector<std::string> _names;
    // The names not yet drawn in the current pass.
    std::vector<std::string> _rndList;
};

} // namespace Harvesters
