#pragma once
// Settings of particle and animation effects; the effects module reads and
// extends them. No remote overrides.
#include <string>

namespace Progress {

class FXSettings {
public:
    std::string _name = "FXSettings";
};

// Settings of sound playback; the sound module reads and extends them.
class SFXSettings {
public:
    std::string _name = "SFXSettings";
};

} // namespace Progress
