#pragma once
// Level progression: a start when a match starts, a complete when it ends,
// named by the level and carrying the same property map as the level events.
#include "analytics/SilentAnalyticsController.h"

#include "engine/rx/Subscription.h"

#include <nlohmann/json.hpp>

namespace Analytics {

class GameAnalyticsController : public SilentAnalyticsController {
public:
    const char* ComponentName() const override { return "GameAnalyticsController"; }

    void LevelStartEvent(const LevelStartTrackingData& data) override;
    void LevelFinishEvent(const LevelFinishTrackingData& data) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Progression(const char* status, const std::string& levelName);

    std::string _ltt; // the level of the last progression event
    nlohmann::ordered_json _buffer;
    Rx::Subscription _skinChange;
};

} // namespace Analytics
