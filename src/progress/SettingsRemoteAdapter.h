#pragma once
// Settings readable by key: locally authored values, each optionally replaced
// by the remote configuration's value for the same key.
#include "progress/LocalSettingsData.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Progress {

class SettingsRemoteAdapter {
public:
    explicit SettingsRemoteAdapter(std::string name) : _name(std::move(name)) {}
    virtual ~SettingsRemoteAdapter() = default;

    std::vector<LocalSettingsData> _localProperties;
    std::string _floatFormat = "0.###";
    // Filled by PushLocalDefaults().
    std::unordered_map<std::string, const LocalSettingsData*> LocalLookup;

    const std::string& Name() const { return _name; }

    // Rebuilds LocalLookup; an id met twice keeps the first and logs one warning.
    void PushLocalDefaults();

    // The local value when the key is local and not remote-enabled; otherwise the
    // remote configuration's value with the local one (or the type's zero) as default.
    float GetFloat(const std::string& key) const;
    int GetInt(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    std::int64_t GetLong(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    // The local entry for key, or nullptr.
    const LocalSettingsData* FetchLocalData(const std::string& key) const;

private:
    std::string _name;
};

class GameSettings : public SettingsRemoteAdapter {
public:
    GameSettings() : SettingsRemoteAdapter("GameSettings") {}
};

class UISettings : public SettingsRemoteAdapter {
public:
    UISettings() : SettingsRemoteAdapter("UISettings") {}
};

// Advert pacing and rate-us keys ("GameOver_AdsMultiplierChance", "RateUs_*", "Ads_*").
class MonetizationSettings : public SettingsRemoteAdapter {
public:
    MonetizationSettings() : SettingsRemoteAdapter("MonetizationSettings") {}
};

} // namespace Progress
