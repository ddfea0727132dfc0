#pragma once
// The behaviour on a level's world object that lays out its crop. The match
// lifecycle finds it on a freshly built level world and asks it to generate.
#include <string>

namespace Progress {
class LevelsSettings;
}

namespace Core {

class IPlayField {
public:
    virtual ~IPlayField() = default;
    // Lays out the whole field of levelId.
    virtual void GenerateField(Progress::LevelsSettings& levelsSettings, const std::string& levelId) = 0;
};

} // namespace Core
