/*
 * Tests on a worker thread whether the service's folder can be written, and takes the result back
 * on the thread that runs the component. Awake launches the check, Update polls it, and OnDestroy
 * blocks for one still pending. Both finish through Complete, which alone sets the result flags,
 * so the worker shares no state with the component.
 */
#include "analytics/FirebaseAnalyticsIntegration.h"

#include "engine/app/Log.h"
#include "engine/services/EventLogSink.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace Analytics {

FirebaseAnalyticsIntegration* FirebaseAnalyticsIntegration::_instance = nullptr;

FirebaseAnalyticsIntegration::FirebaseAnalyticsIntegration() {
    // The first object alive stays the instance; a second one neither replaces it nor clears it
    // when destroyed.
    if (!_instance) _instance = this;
}

FirebaseAnalyticsIntegration::~FirebaseAnalyticsIntegration() {
    if (_check.valid()) _check.wait();
    if (_instance == this) _instance = nullptr;
}

void FirebaseAnalyticsIntegration::Awake() {
    // What the service depends on here is a folder it can write its records to.
    std::filesystem::path folder = _service ? _service->File().parent_path() : std::filesystem::path();
    // The folder is captured by value, so the service is not touched from the worker.
    _check = std::async(std::launch::async, [folder]() -> std::string {
        if (folder.empty()) return "UnavailableOther (no service)";
        std::error_code ec;
        // A failure here is not read from ec; it shows when the probe file cannot be opened.
        std::filesystem::create_directories(folder, ec);
        std::filesystem::path probe = folder / ".dependency-check";
        std::FILE* f = std::fopen(probe.c_str(), "wb");
        if (!f) return "UnavailableMissing (" + folder.string() + " cannot be written)";
        std::fclose(f);
        std::filesystem::remove(probe, ec);
        return {};
    });
}

void FirebaseAnalyticsIntegration::Update() {
    // A wait of zero seconds only asks whether the result is there, so a frame is not held up.
    if (_completed || !_check.valid() ||
        _check.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    Complete();
}

void FirebaseAnalyticsIntegration::OnDestroy() {
    if (!_completed && _check.valid()) Complete();
}

void FirebaseAnalyticsIntegration::Complete() {
    _completed = true;
    // get() empties the future and may be called only once; _completed keeps Update and OnDestroy
    // from coming back here.
    std::string status = _check.get();
    if (!status.empty()) {
        Engine::Log::Error("Could not resolve all Firebase dependencies: {}", status);
        return;
    }
    _hasDefaultApp = true;
    if (_service) _service->Append("initialize", nlohmann::ordered_json{{"app", "default"}});
}

} // namespace Analytics
