#pragma once
// Which analytics services the game reports to and how (assets/analytics.json).
#include <filesystem>
#include <string>
#include <vector>

namespace Analytics {

struct AnalyticsSettings {
    static constexpr const char* FileName = "analytics.json";
    static constexpr const char* KnownServices[] = {"appmetrica", "gameanalytics", "appsflyer", "facebook"};

    // The controllers in the manager's list, in order (names of KnownServices).
    std::vector<std::string> Controllers{"appmetrica", "gameanalytics", "appsflyer", "facebook"};
    bool Firebase = true;
    // Where batches of events are posted; empty: events are only kept in the data folder.
    std::string CollectorUrl;
    int BatchSize = 50;
    int MaxOutboxLines = 5000;
    // Attribution: the developer key (22 letters and digits; empty when the build has none) and app-store id.
    std::string AppsFlyerDevKey;
    std::string AppStoreId;
    bool EnableDebug = false;

    // Reads and checks the file; a missing file gives the defaults. Throws
    // Progress::ContentError naming the file, key path and value.
    static AnalyticsSettings Load(const std::filesystem::path& assetsDir);
};

} // namespace Analytics
