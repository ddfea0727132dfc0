#pragma once
// One locally authored runtime setting and whether remote configuration may
// override it.
#include <cstdint>
#include <string>

namespace Progress {

enum class SettingType : int { Undefined = 0, Float = 1, Int = 2, Bool = 3, Long = 4, String = 5 };

struct LocalSettingsData {
    std::string Id;
    bool UseRemoteSettings = false;
    Progress::SettingType SettingType = Progress::SettingType::Undefined;
    float FloatValue = 0.0f;
    int IntValue = 0;
    std::int64_t LongValue = 0;
    bool BoolValue = false;
    std::string StringValue;
};

} // namespace Progress
