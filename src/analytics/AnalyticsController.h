/*
 * Abstract scene behaviour that gives every analytics service the same set of typed event calls.
 * The manager keeps pointers to these objects in a list and calls them one after another; a
 * subclass turns each call into whatever its own service takes. Event and property names sit here
 * as shared constants, so two services that report the same event spell it alike. The sink set
 * through SetService is the only state held here, and it is null until that call.
 */
#pragma once
// One outside analytics service as the game sees it: the manager hands every
// game event to each controller, which reports what its service takes. The
// event and property names are the ones the services receive.
#include "core/AdsWatchedTrackingData.h"
#include "core/LevelFinishTrackingData.h"
#include "core/LevelStartTrackingData.h"
#include "core/signals/SkinUnlockTrackingData.h"
#include "progress/GameData.h"

#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine {
class EventLogSink;
}

namespace Analytics {

using ABData = Progress::ABRecord;

class AnalyticsController : public Engine::Behaviour {
public:
    // The quoted texts, not the C++ names, are what leaves the game. Renaming a constant is
    // harmless, while editing its text splits the data a service has already gathered under the
    // old name.
    static constexpr const char* E_LevelStart = "level_start";
    static constexpr const char* E_LevelFinish = "level_finish";
    static constexpr const char* E_RateUs = "rate_us";
    static constexpr const char* E_SkinChanged = "skin_changed";
    static constexpr const char* E_SkinUnlock = "skin_unlock";
    static constexpr const char* E_ABGroup = "ab_group";
    static constexpr const char* E_VideoAdsAvailable = "video_ads_available";
    static constexpr const char* E_VideoAdsStarted = "video_ads_started";
    static constexpr const char* E_VideoAdsWatch = "video_ads_watch";

    // Same text as the event E_ABGroup: one names an event, the other a key inside an event's
    // properties.
    static constexpr const char* EProp_ABGroup = "ab_group";
    static constexpr const char* EProp_Action = "action";
    static constexpr const char* EProp_ABGroupName = "ab_group_name";
    static constexpr const char* EProp_RateUsShowReason = "show_reason";
    static constexpr const char* EProp_RateResult = "rate_result";
    static constexpr const char* EProp_SkinName = "skin_name";
    static constexpr const char* EProp_SkinType = "skin_type";
    static constexpr const char* EProp_SkinRarity = "skin_rarity";
    static constexpr const char* EProp_SkinUnlockType = "unlock_type";
    static constexpr const char* EProp_LevelName = "level_name";
    // Several texts differ from their constants: this one is sent as "field_number", the session
    // count as "level_count" and the revives as "continue".
    static constexpr const char* EProp_CurrentLevel = "field_number";
    static constexpr const char* EProp_UnlockedMax = "field_max";
    static constexpr const char* EProp_SessionCount = "level_count";
    static constexpr const char* EProp_LF_Result = "result";
    static constexpr const char* EProp_LF_DeathReason = "death_reason";
    static constexpr const char* EProp_LF_Time = "time";
    static constexpr const char* EProp_LF_Place = "place";
    static constexpr const char* EProp_LF_Revives = "continue";
    static constexpr const char* EProp_LF_Kills = "kills";
    static constexpr const char* EProp_LF_Progress = "progress";
    static constexpr const char* EProp_AdType = "ad_type";
    static constexpr const char* EProp_Placement = "placement";
    // Shares the text "result" with EProp_LF_Result, so one property map can hold only one of the
    // two.
    static constexpr const char* EProp_Result = "result";
    static constexpr const char* EProp_Connection = "connection";

    // The service's stand-in: where this controller's events go.
    void SetService(Engine::EventLogSink* service) { _service = service; }
    Engine::EventLogSink* Service() const { return _service; }
    // The name the manager logs it by.
    virtual const char* ComponentName() const = 0;

    // All event calls are pure virtual, so a new one added here stops every concrete controller
    // from compiling until it or a base overrides it.
    virtual void LevelStartEvent(const LevelStartTrackingData& data) = 0;
    virtual void LevelFinishEvent(const LevelFinishTrackingData& data) = 0;
    virtual void VideoAdsAvailableEvent(const std::string& adType, const std::string& placement,
                                        const std::string& result, bool connection) = 0;
    virtual void VideoAdsStartedEvent(const std::string& adType, const std::string& placement,
                                      const std::string& result, bool connection) = 0;
    virtual void VideoAdsWatchEvent(const std::string& adType, const std::string& placement,
                                    const std::string& result, bool connection) = 0;
    virtual void TrackSkinUnlock(const SkinUnlockTrackingData& data) = 0;
    virtual void TrackABChange(const ABData& data) = 0;
    virtual void RateUs(const std::string& showReason, const std::string& rateResult) = 0;

protected:
    // Not owned: AnalyticsServices keeps the sinks in unique_ptrs, so a sink must outlive its use
    // here.
    Engine::EventLogSink* _service = nullptr;
};

} // namespace Analytics
