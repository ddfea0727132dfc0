#pragma once
// The analytics record of a closed rate-us prompt (Hub.TrackRateUs).
#include <string>

namespace Analytics {

struct RateUsAData {
    std::string ShowReason; // "auto_condition_met" or "user_action"
    int RateResult = 0;     // stars 1 to 5, 0 for a refusal
};

} // namespace Analytics
