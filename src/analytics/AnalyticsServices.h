#pragma once
// The analytics services of one run: a local event file per service under
// <data folder>/analytics/, an uploader per service when a collector is set,
// and the scene objects of the manager, its controllers and Firebase.
#include "analytics/AnalyticsSettings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class EventLogSink;
class EventUploader;
class Scene;
class SceneObject;
} // namespace Engine

namespace Progress {
class LevelsSettings;
}

namespace Analytics {

class AnalyticsManager;

class AnalyticsServices {
public:
    AnalyticsServices(AnalyticsSettings settings, std::filesystem::path dataDir);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    // Creates the "Analytics" object with the manager and the controllers (in
    // the settings' order) and, when enabled, the "Firebase" object.
    AnalyticsManager& Install(Engine::Scene& scene, Progress::LevelsSettings* levels);

    // <data folder>/analytics/<service>.jsonl
    std::filesystem::path EventFile(const std::string& service) const;
    // Logs newly dropped outbox lines; the manager's owner calls it now and then.
    void ReportDrops();
    // Ends the uploads, keeping what was not sent for the next run.
    void Stop();

private:
    Engine::EventLogSink& Sink(const std::string& service);

    AnalyticsSettings _settings;
    std::filesystem::path _dataDir;
    std::string _session;
    struct Service {
        std::string Name;
        std::unique_ptr<Engine::EventUploader> Uploader;
        std::unique_ptr<Engine::EventLogSink> Sink;
        std::size_t DropsReported = 0;
    };
    std::vector<Service> _services;
};

} // namespace Analytics
