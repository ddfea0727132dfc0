/*
 * Appends one initialize record on the first Start; the flag makes any repeated call do nothing.
 */
#include "analytics/FacebookAnalyticsController.h"

#include "engine/services/EventLogSink.h"

#include <nlohmann/json.hpp>

namespace Analytics {

void FacebookAnalyticsController::Start() {
    if (_initialised) return;
    _initialised = true;
    if (_service) _service->Append("initialize", nlohmann::ordered_json::object());
}

} // namespace Analytics
