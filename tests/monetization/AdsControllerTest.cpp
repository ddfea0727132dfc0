/*
 * Plays adverts from loading to closing on a simulated clock and checks what the rest of the game
 * gets to see of them. Start joins a controller to a house service with a chosen outcome, a
 * switchable connection and pushed settings, then runs one second so that the first loads have
 * settled. Results come back as hub notices, a pause flag and a started reporter, which the
 * fixture records in order. Part of the controller is reached through static calls, so its shared
 * state is reset before and after a test. The configuration loader is tested apart from this, with
 * bad JSON whose errors must name the key at fault.
 */
#include "monetization/AdsController.h"
#include "monetization/AdsBlocker.h"
#include "monetization/AdsConfig.h"

#include "core/signals/Hub.h"
#include "progress/ContentError.h"
#include "progress/ProgressFixture.h"
#include "progress/SettingsRemoteAdapter.h"

#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/services/HouseAdService.h"
#include "engine/services/NetworkReachability.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace Monetization;
using Core::Hub;

namespace {
// An advert set-up in a scene: the controller over a house service, the
// blocker, and a log of the hub notices in the order they came.
class AdsTest : public ProgressTests::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        AdsController::ResetForTests();
        monetization._localProperties = {
            Int("Ads_InterstitialTimer", 30),
            Int("Ads_Interstitial_Sessions", 2),
        };
        // The settings are filled in before they are pushed, so the pushed defaults already hold
        // the 30 seconds and the 2 sessions that the interstitial test counts on.
        monetization.PushLocalDefaults();
        units = {"c0ffee0000000001", "c0ffee0000000002", "c0ffee0000000003", std::string(86, 'k')};
        subs.push_back(Hub::AdsRewardedVideoWatched.Subscribe(
            [this](const std::string& r) { log.push_back("watched:" + r); }));
        subs.push_back(Hub::AdsRewardedVideoCancelled.Subscribe([this] { log.push_back("cancelled"); }));
        subs.push_back(Hub::ShowAdsBlocker.Subscribe([this] { log.push_back("block"); }));
        subs.push_back(Hub::HideAdsBlocker.Subscribe([this] { log.push_back("unblock"); }));
        subs.push_back(Hub::PauseStateChanged.Subscribe([this](bool p) { paused = p; }));
        AdsController::SetStartedReporter(
            [this](Analytics::AdsType, const std::string& placement, const std::string& result) {
                started.push_back(placement + ":" + result);
            });
    }
    void TearDown() override {
        // The hub's signals are static and outlive the fixture, while the handlers write to its
        // members, so the subscriptions have to end here.
        for (auto& s : subs)
            s.Dispose();
        AdsController::ResetForTests();
        ProgressFixture::TearDown();
    }

    static Progress::LocalSettingsData Int(const char* id, int value) {
        Progress::LocalSettingsData d;
        d.Id = id;
        d.SettingType = Progress::SettingType::Int;
        d.IntValue = value;
        return d;
    }

    // Builds a fresh service, controller and blocker. It can be called again within one test,
    // provided the previous controller has been destroyed first: replacing the service frees the
    // one that controller was configured with.
    void Start(Engine::AdOutcome outcome) {
        Engine::HouseAdSettings settings;
        settings.Outcome = outcome;
        house = std::make_unique<Engine::HouseAdService>(settings);
        Engine::SceneObject& object = scene.CreateObject("Ads");
        controller = &object.AddComponent<AdsController>();
        controller->Configure(*house, network, units, &monetization);
        Engine::SceneObject& overlay = scene.CreateObject("Blocker");
        // The blocker sits on the controller's object, so destroying that object removes both. The
        // overlay it shows and hides is an object of its own.
        blocker = &object.AddComponent<AdsBlocker>();
        blocker->_root = &overlay;
        // Each update now counts as 0.1 s, the step that Run relies on when it turns seconds into
        // frames.
        loop.Time().UnscaledDeltaTime = 0.1f;
        Run(1.0); // initialised and loaded
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off, so 3.2 seconds give 32
        // updates even if the product falls a hair below 32.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i)
            scene.RunUpdate();
    }

    // The loop is declared before the scene because members are built in this order and the scene
    // takes the loop in its constructor.
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Progress::MonetizationSettings monetization;
    AdUnits units;
    Engine::FixedNetworkReachability network{true};
    std::unique_ptr<Engine::HouseAdService> house;
    // Both pointers refer to components owned by the scene. They dangle once the object is
    // destroyed and are valid again after the next Start.
    AdsController* controller = nullptr;
    AdsBlocker* blocker = nullptr;
    std::vector<Rx::Subscription> subs;
    std::vector<std::string> log;
    std::vector<std::string> started;
    bool paused = false;
};
} // namespace

TEST_F(AdsTest, RewardedOutcomesReachTheHubInOrderAndLiftTheBlocker) {
    struct Case {
        Engine::AdOutcome Outcome;
        std::vector<std::string> Log;
    };
    // A close sends "cancelled" even after a reward, so a listener that has seen "watched" must
    // expect a cancel to follow. The blocker is then lifted a second time. Without a loaded advert
    // the blocker never appears.
    const Case cases[] = {
        {Engine::AdOutcome::Fill, {"block", "watched:watched", "unblock", "cancelled", "unblock"}},
        // A tap counts as watching at once; the reward at the end still follows.
        {Engine::AdOutcome::Click,
         {"block", "watched:clicked", "watched:watched", "unblock", "cancelled", "unblock"}},
        {Engine::AdOutcome::CloseEarly, {"block", "cancelled", "unblock"}},
        {Engine::AdOutcome::FailDisplay, {"block", "cancelled", "unblock"}},
        {Engine::AdOutcome::NoFill, {"cancelled"}}, // nothing loaded: refused at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Outcome));
        log.clear();
        started.clear();
        Start(c.Outcome);
        EXPECT_EQ(AdsController::IsRewardedReady(), c.Outcome != Engine::AdOutcome::NoFill);
        controller->ShowRewarded("revive");
        // The pause has to be in force as soon as ShowRewarded returns, before any frame has run.
        if (c.Outcome == Engine::AdOutcome::Fill || c.Outcome == Engine::AdOutcome::Click) {
            EXPECT_TRUE(paused);
        }
        Run(6.0);
        EXPECT_EQ(log, c.Log);
        EXPECT_FALSE(paused);
        EXPECT_FALSE(blocker->Showing());
        // A start is reported even for an advert that then fails to display; only the refused one
        // leaves no report.
        EXPECT_EQ(started.size(), c.Outcome == Engine::AdOutcome::NoFill ? 0u : 1u);
        // The controller goes before the next pass replaces its service. The fixture's
        // subscriptions stay, which is why the logs are cleared at the top of the loop.
        scene.DestroyImmediate(controller->Object());
        scene.FlushDestroyed();
    }
}

TEST_F(AdsTest, InterstitialsWaitForSessionsAndForAdvertFreeTime) {
    Start(Engine::AdOutcome::Fill);
    Progress::GameData::SetTotalSessionsPlayed(1); // second session running: below 2
    // With the second run by Start, 32 seconds have passed, more than the 30 required, so only the
    // session count can still hold the interstitial back.
    Run(31.0);
    EXPECT_FALSE(AdsController::CanShowInterstitial());
    Progress::GameData::SetTotalSessionsPlayed(2);
    EXPECT_TRUE(AdsController::IsInterstitialReady());

    // A rewarded advert restarts the advert-free time.
    controller->ShowRewarded("collect_x2");
    Run(6.0);
    EXPECT_FALSE(AdsController::CanShowInterstitial());
    // This makes 31 seconds since ShowRewarded, yet the interstitial is still refused: the 30
    // seconds count from a later moment than the call. At 37 seconds they are over.
    Run(25.0);
    EXPECT_FALSE(AdsController::CanShowInterstitial());
    Run(6.0);
    EXPECT_TRUE(AdsController::CanShowInterstitial());

    std::vector<std::string> results;
    controller->ShowInterstitial(
        [&](bool watched, const std::string& r) { results.push_back((watched ? "1:" : "0:") + r); });
    Run(3.2); // closed by the viewer after 3 s; the next one is still loading
    // The callback gets its result only when the advert closes, so the list is read after the run.
    // The refused request further down answers before ShowInterstitial returns.
    EXPECT_EQ(results, (std::vector<std::string>{"1:watched"}));
    EXPECT_EQ(started, (std::vector<std::string>{"collect_x2:start", "collect:start"}));
    // None loaded yet (the next one is on its way): refused at once.
    controller->ShowInterstitial(
        [&](bool watched, const std::string& r) { results.push_back((watched ? "1:" : "0:") + r); });
    EXPECT_EQ(results.back(), "0:canceled");
}

TEST_F(AdsTest, TheConnectionIsReadOncePerFrame) {
    Start(Engine::AdOutcome::Fill);
    // Fifteen calls in one frame may add a single query. The first of them makes it, and the
    // others use its answer.
    int before = network.Queries;
    for (int i = 0; i < 5; ++i) {
        AdsController::IsConnected();
        AdsController::IsRewardedReady();
        AdsController::IsInterstitialReady();
    }
    EXPECT_EQ(network.Queries, before + 1);
    network.Reachable = false;
    EXPECT_TRUE(AdsController::IsConnected()); // cached for the rest of the frame
    scene.RunUpdate();
    EXPECT_FALSE(AdsController::IsConnected());
    log.clear();
    // The advert loaded by Start does not help here: without a connection the request ends in a
    // lone "cancelled", with no blocker.
    controller->ShowRewarded("revive"); // offline: refused
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled"}));
}

TEST_F(AdsTest, FailedLoadsAreRetriedEveryThreeSeconds) {
    Start(Engine::AdOutcome::NoFill); // first loads asked at 0.1 s, failed at 0.6 s
    EXPECT_EQ(house->LoadRequests(Engine::AdFormat::Rewarded), 1);
    // Start ended at 1.0 s, so this run reaches 4.0 s and covers the retry due at 3.6 s. That one
    // fails half a second later, at 4.1 s, which puts the third request at 7.1 s, inside the next
    // run to 7.5 s.
    Run(3.0); // retried 3 s after the failure
    EXPECT_EQ(house->LoadRequests(Engine::AdFormat::Rewarded), 2);
    Run(3.5);
    EXPECT_EQ(house->LoadRequests(Engine::AdFormat::Rewarded), 3);
    EXPECT_EQ(house->LoadRequests(Engine::AdFormat::Interstitial), 3);
    EXPECT_FALSE(AdsController::IsRewardedLoaded());
    EXPECT_FALSE(house->BannerVisible());
}

TEST(AdsConfigTest, ShippedSetUpLoadsAndBadValuesAreNamedWithoutRepeatingTheKey) {
    // Three steps up from this source file lead from tests/monetization to the project root, so
    // the shipped assets are found through the path the compiler was given.
    const auto assets = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
    AdsConfig shipped = AdsConfig::Load(assets);
    EXPECT_TRUE(AdsConfig::IsAdUnitId(shipped.Units.Rewarded));
    EXPECT_TRUE(AdsConfig::IsSdkKey(shipped.Units.SdkKey));
    EXPECT_FALSE(shipped.House.Creatives.empty());

    TestSupport::TempDir dir;
    // An output stream creates no folders, so the ads folder has to exist before the first case is
    // written.
    std::filesystem::create_directories(dir.Path() / "ads");
    const std::string key(86, 'a');
    struct Case {
        std::string Json;
        const char* KeyPath;
    };
    const std::string units =
        R"("bannerAdUnit":"0123456789abcdef","interstitialAdUnit":"0123456789abcdef","rewardedAdUnit":"0123456789abcdef")";
    const Case cases[] = {
        {"{" + units + R"(,"sdkKey":"secret-but-short"})", "sdkKey"},
        {"{" + units + R"(,"sdkKey":1e999})", "house_ads.json"}, // beyond a double: not valid JSON
        {"{" + units + R"(,"":1})", "house_ads.json: \"\": unknown key"},
        {R"({"bannerAdUnit":"0123456789ABCDEF","interstitialAdUnit":"0123456789abcdef","rewardedAdUnit":"0123456789abcdef","sdkKey":")" +
             key + "\"}",
         "bannerAdUnit"},
        {"{" + units + R"(,"sdkKey":")" + key + R"(","house":{"outcome":"maybe"}})", "house.outcome"},
        {"{" + units + R"(,"sdkKey":")" + key + R"(","house":{"loadSeconds":-1}})", "house.loadSeconds"},
        {"{" + units + R"(,"sdkKey":")" + key +
             R"(","creatives":[{"id":"a","promotes":"car","target":"x","titleKey":"k"}]})",
         "creatives[0].promotes"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Opening it again empties the file for the next case.
        std::ofstream(dir.Path() / AdsConfig::FileName) << c.Json;
        try {
            AdsConfig::Load(dir.Path());
            ADD_FAILURE() << "accepted " << c.Json;
        } catch (const Progress::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("house_ads.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.KeyPath), std::string::npos) << what;
            // A rejected key must not be quoted in the message, since error texts tend to end up
            // in logs.
            EXPECT_EQ(what.find("secret-but-short"), std::string::npos) << what;
        }
    }
}
