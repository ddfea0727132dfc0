#pragma once
// Initialised once after the first scene has loaded; reports no game events.
#include "analytics/SilentAnalyticsController.h"

namespace Analytics {

class FacebookAnalyticsController : public SilentAnalyticsController {
public:
    const char* ComponentName() const override { return "FacebookAnalyticsController"; }
    bool Initialised() const { return _initialised; }

protected:
    // The scene's first frame: the start-up hook after the first scene has loaded.
    void Start() override;

private:
    bool _initialised = false;
};

} // namespace Analytics
