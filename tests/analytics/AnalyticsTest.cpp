/*
 * Exercises the route of an analytics event from a Core::Hub signal, or a direct call on
 * AnalyticsManager, to the controllers, and the loading of analytics.json. In-memory recorders
 * show what a controller was handed, while the service test reads back the event file of each
 * service. A/B changes take their own path: they wait in a queue reached through the class and go
 * out on scene.RunUpdate(), so a test must run a frame before looking for them.
 */
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsServices.h"
#include "analytics/AnalyticsSettings.h"
#include "analytics/AppsFlyerAnalyticsController.h"
#include "core/signals/Hub.h"
#include "progress/ContentError.h"
#include "progress/ProgressFixture.h"

#include "engine/app/AppLoop.h"
#include "engine/app/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/EventLogSink.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <thread>

using namespace Analytics;
namespace fs = std::filesystem;

namespace {
// A controller that records what reached it, and can be told to throw.
class RecordingController : public AnalyticsController {
public:
    std::vector<std::string> Seen;
    bool ThrowOnFinish = false;
    const char* ComponentName() const override { return "RecordingController"; }
    void LevelStartEvent(const LevelStartTrackingData& d) override {
        Seen.push_back("start " + d.SessionCount);
    }
    void LevelFinishEvent(const LevelFinishTrackingData& d) override {
        // Throws before anything is recorded, so a failed finish leaves no entry in Seen.
        if (ThrowOnFinish) throw std::runtime_error("service down");
        Seen.push_back("finish " + d.Result);
    }
    void VideoAdsAvailableEvent(const std::string& t, const std::string& p, const std::string& r,
                                bool c) override {
        Seen.push_back("available " + t + " " + p + " " + r + (c ? " 1" : " 0"));
    }
    // Started adverts and skin unlocks are not recorded, so Seen says nothing about them.
    void VideoAdsStartedEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsWatchEvent(const std::string& t, const std::string& p, const std::string& r, bool) override {
        Seen.push_back("watch " + t + " " + p + " " + r);
    }
    void TrackSkinUnlock(const SkinUnlockTrackingData&) override {}
    void TrackABChange(const ABData& d) override { Seen.push_back(d.Action + " " + d.CombinedAB); }
    void RateUs(const std::string& reason, const std::string& result) override {
        Seen.push_back("rate " + reason + " " + result);
    }
};

class AnalyticsTest : public ProgressTests::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // The queue is static and outlives each manager, so a change left by an earlier test would
        // otherwise be sent on this test's first frame.
        AnalyticsManager::ABDataQueue().clear();
    }
    void TearDown() override {
        // Comes before the base teardown because a test's sink writes to a vector local to the
        // test body, which is gone by now.
        Engine::Log::ResetForTests();
        ProgressFixture::TearDown();
    }

    // Reads one JSON value per line. A file that does not exist yet gives an empty list, which
    // lets a test poll for the first event; a malformed line throws from the parser.
    std::vector<nlohmann::json> Events(const AnalyticsServices& services, const std::string& service) {
        std::vector<nlohmann::json> events;
        std::ifstream in(services.EventFile(service));
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }

    // Must stay above scene, which is built from it and, as members are destroyed in reverse
    // order, is also gone before it.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
};
} // namespace

TEST_F(AnalyticsTest, AThrowingControllerIsLoggedOnceAndTheOthersStillReceive) {
    std::vector<std::string> errors;
    Engine::Log::Enable(true);
    Engine::Log::SetTestSink([&](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    Engine::SceneObject& object = scene.CreateObject("Analytics");
    auto& manager = object.AddComponent<AnalyticsManager>();
    auto& first = object.AddComponent<RecordingController>();
    auto& broken = object.AddComponent<RecordingController>();
    auto& last = object.AddComponent<RecordingController>();
    // The failing controller sits between two others in the list, so the test covers a receiver on
    // each side of it.
    broken.ThrowOnFinish = true;
    manager.analyticsControllers = {&first, &broken, &last};

    // The start data below carries no count of its own: the "start 4" expected at the end comes
    // from this total, filled in before the controllers are called.
    Progress::GameData::SetTotalSessionsPlayed(4);
    LevelStartTrackingData start;
    Core::Hub::TrackLevelStart.Fire(&start);
    LevelFinishTrackingData finish;
    finish.Result = "win";
    Core::Hub::TrackLevelFinish.Fire(&finish);
    // The numeric result reaches RateUs as text, hence "rate user_action 0".
    RateUsAData refusal{"user_action", 0};
    Core::Hub::TrackRateUs.Fire(&refusal);

    EXPECT_EQ(first.Seen, (std::vector<std::string>{"start 4", "finish win", "rate user_action 0"}));
    EXPECT_EQ(last.Seen, first.Seen);
    // Three events were fired and only the finish made a controller throw, so exactly one error is
    // due.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 returns 0 only when the message starts with this text; whatever
    // follows the prefix is left open.
    EXPECT_EQ(
        errors[0].rfind("AnalyticsManagerSome sdk haven't received event because of error: service down ", 0),
        0u)
        << errors[0];
}

TEST_F(AnalyticsTest, ABChangesWaitForTheNextFrameInOrderAndCaseOnlyChangesSendNothing) {
    Engine::SceneObject& object = scene.CreateObject("Analytics");
    auto& manager = object.AddComponent<AnalyticsManager>();
    auto& recorder = object.AddComponent<RecordingController>();
    manager.analyticsControllers = {&recorder};

    Progress::GameData::SetCurrentABTest("price");
    Progress::GameData::SetCurrentABGroup("a");
    Progress::GameData::UpdateABCombined();
    Progress::GameData::SetCurrentABGroup("b");
    Progress::GameData::UpdateABCombined();
    EXPECT_TRUE(recorder.Seen.empty()); // nothing before the frame
    scene.RunUpdate();
    // The first combined value has no predecessor and gives a lone add. Moving from price:a to
    // price:b gives two records, the removal before the addition.
    EXPECT_EQ(recorder.Seen, (std::vector<std::string>{"add price:a", "remove price:a", "add price:b"}));

    // Emptied so that the last check speaks only of the change from price:b to price:B.
    recorder.Seen.clear();
    Progress::GameData::SetCurrentABGroup("B");
    Progress::GameData::UpdateABCombined();
    scene.RunUpdate();
    EXPECT_TRUE(recorder.Seen.empty());
}

TEST_F(AnalyticsTest, AdvertEventsNameTheTypeAndTheConnectionAndBannersHaveNoAvailability) {
    Engine::SceneObject& object = scene.CreateObject("Analytics");
    auto& manager = object.AddComponent<AnalyticsManager>();
    auto& recorder = object.AddComponent<RecordingController>();
    manager.analyticsControllers = {&recorder};
    bool online = true;
    // The query captures online by reference, so flipping the variable changes the flag of the
    // next event: 1 for the revive advert, 0 for the collect one.
    manager.SetConnectionQuery([&] { return online; });

    manager.VideoAdsAvailableEvent(AdsType::Reward, "revive", "success");
    online = false;
    manager.VideoAdsAvailableEvent(AdsType::Interstitial, "collect", "not_available");
    AdsWatchedTrackingData watched{AdsType::Reward, "collect_x2", AdsWatchedTrackingData::Watched};
    Core::Hub::TrackAdWatched.Fire(&watched);
    // The banner call must throw without reaching the recorder: the list checked next still has
    // only the three earlier events.
    EXPECT_THROW(manager.VideoAdsAvailableEvent(AdsType::Banner, "banner", "success"), std::logic_error);
    EXPECT_EQ(recorder.Seen, (std::vector<std::string>{"available rewarded revive success 1",
                                                       "available interstitial collect not_available 0",
                                                       "watch rewarded collect_x2 watched"}));
}

TEST_F(AnalyticsTest, EachServiceFileHoldsWhatThatServiceReceives) {
    AnalyticsSettings settings;
    settings.AppsFlyerDevKey = "abcdefghij0123456789XY";
    settings.AppStoreId = "id123";
    AnalyticsServices services(settings, dir.Path());
    Progress::LevelsSettings levels;
    AnalyticsManager& manager = services.Install(scene, &levels);
    Progress::GameData::SetCurrentABTest("t");
    Progress::GameData::SetCurrentABGroup("g");
    // Done before the level start, so level_start already carries ab_group "t:g" although the add
    // record itself is still queued.
    Progress::GameData::UpdateABCombined();
    Progress::GameData::SetTotalSessionsPlayed(2);

    LevelStartTrackingData start{"Meadow (1)", "1", "", ""};
    Core::Hub::TrackLevelStart.Fire(&start);
    manager.VideoAdsStartedEvent(AdsType::Interstitial, "collect", "start");
    Core::Hub::TrackSkinChange.Fire(std::string("Tractor"));
    Core::Hub::AdsTrackingReady.Fire();
    Core::Hub::AdsTrackingReady.Fire();         // started once
    // Allows up to 200 rounds of 5 ms, about a second of sleep, and stops once Firebase has a
    // line. The check follows RunUpdate, so at least one frame runs and the queued A/B record is
    // sent.
    for (int frame = 0; frame < 200; ++frame) { // the Firebase check completes off the main thread
        scene.RunUpdate();
        if (!Events(services, "firebase").empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    auto metrica = Events(services, "appmetrica");
    // An assertion, not an expectation, because the lines below index all four entries.
    ASSERT_EQ(metrica.size(), 4u);
    EXPECT_EQ(metrica[0]["event"], "level_start");
    EXPECT_EQ(metrica[0]["props"], (nlohmann::json{{"ab_group", "t:g"},
                                                   {"level_name", "Meadow (1)"},
                                                   {"level_count", "2"},
                                                   {"field_number", "1"},
                                                   {"field_max", "1"}}));
    EXPECT_EQ(metrica[1]["event"], "video_ads_started");
    EXPECT_EQ(metrica[1]["props"]["ad_type"], "interstitial");
    // This test sets no connection query of its own, and the event reports 0.
    EXPECT_EQ(metrica[1]["props"]["connection"], "0");
    EXPECT_EQ(metrica[2]["event"], "skin_changed");
    EXPECT_EQ(metrica[2]["props"]["skin_name"], "Tractor");
    // The A/B record waits for the frame, and is the one event without "ab_group".
    EXPECT_EQ(metrica[3]["event"], "ab_group");
    EXPECT_EQ(metrica[3]["props"], (nlohmann::json{{"action", "add"}, {"ab_group_name", "t:g"}}));

    auto progression = Events(services, "gameanalytics");
    ASSERT_EQ(progression.size(), 2u); // initialise, then the start; skin changes are not reported
    EXPECT_EQ(progression[1]["props"]["status"], "start");
    EXPECT_EQ(progression[1]["props"]["progression"], "Meadow (1)");

    auto attribution = Events(services, "appsflyer");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["props"]["app_id"], "id123");
    // Searches the raw text instead of parsed fields, so the key would be found wherever in the
    // file it stood.
    std::ifstream raw(services.EventFile("appsflyer"));
    std::string text((std::istreambuf_iterator<char>(raw)), {});
    EXPECT_EQ(text.find(settings.AppsFlyerDevKey), std::string::npos); // the key is never written

    EXPECT_EQ(Events(services, "facebook").size(), 1u);
    EXPECT_EQ(Events(services, "firebase").size(), 1u);
}

TEST(AnalyticsSettingsTest, BadSettingsNameTheKeyAndKeepTheKeySecret) {
    TestSupport::TempDir dir;
    struct Case {
        const char* Json;
        const char* KeyPath;
    };
    // Positions count from zero: in both controller lists the second entry is the bad one, unknown
    // in the first and repeated in the second, so the message must say controllers[1].
    const Case cases[] = {
        {R"({"controllers": ["appmetrica", "tracker"]})", "controllers[1]"},
        {R"({"controllers": ["facebook", "facebook"]})", "controllers[1]"},
        {R"({"collectorUrl": "file:///etc/passwd"})", "collectorUrl"},
        {R"({"batchSize": 0})", "batchSize"},
        {R"({"batchSize": 1e999})", "not valid JSON"}, // beyond a double: the parser's range error
        {R"({"": 1})", "analytics.json: \"\": unknown key"},
        {R"({"firebase": "yes"})", "firebase"},
        {R"({"appsFlyerDevKey": "short-secret"})", "appsFlyerDevKey"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Opening it also truncates the previous case's file.
        std::ofstream(dir.Path() / AnalyticsSettings::FileName) << c.Json;
        try {
            AnalyticsSettings::Load(dir.Path());
            // Reached only if Load returns. An exception of another type is not caught below and
            // fails the test as well.
            ADD_FAILURE() << "accepted " << c.Json;
        } catch (const Progress::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("analytics.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.KeyPath), std::string::npos) << what;
            // Checked for every case, though only the last one puts this text in the file.
            EXPECT_EQ(what.find("short-secret"), std::string::npos) << what;
        }
    }
    // The last bad file has to go, or the next Load would reject it instead of falling back to the
    // defaults.
    fs::remove(dir.Path() / AnalyticsSettings::FileName);
    EXPECT_EQ(AnalyticsSettings::Load(dir.Path()).Controllers.size(), 4u); // no file: the defaults
}
