/*
 * Runs the real end screens, screen manager and advert controller over the base game flow, and
 * collects what they send so that a test can compare plain strings. SetUp installs settings and
 * listeners but makes no screens: a test first fills creatives if it needs them, then calls Build,
 * StartMatch and, for the revive offer, DieIntoReviveOffer. Results come back by two routes:
 * signals on the Hub end up in tracked and paused, while calls made through the analytics manager
 * end up in recorder->Seen. Several managers and settings are process-wide statics, so SetUp and
 * TearDown both reset them to keep tests apart.
 */
#pragma once
// The game flow with the end-of-match screens on a canvas of their own, the
// screen manager, adverts from a house service (with a network that can be
// cut), an analytics manager that records what reaches it, the monetisation
// settings the screens read, and a trace of the adverts and ratings tracked.
#include "core/GameFlowFixture.h"

#include "analytics/AnalyticsController.h"
#include "analytics/AnalyticsManager.h"
#include "core/RateUsAData.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/HouseAdService.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Canvas.h"
#include "monetization/AdsBlocker.h"
#include "monetization/AdsController.h"
#include "progress/CultureManager.h"
#include "progress/Locale.h"
#include "progress/LocalizationLoader.h"
#include "progress/Settings.h"
#include "support/AssetsDir.h"
#include "ui/EndScreens.h"
#include "ui/UIManager.h"

#include <memory>
#include <string>
#include <vector>

namespace UITests {

// What reached analytics: "available <type> <placement> <result>".
class RecordingAnalytics final : public Analytics::AnalyticsController {
public:
    std::vector<std::string> Seen;
    const char* ComponentName() const override { return "RecordingAnalytics"; }
    void LevelStartEvent(const Analytics::LevelStartTrackingData&) override {}
    void LevelFinishEvent(const Analytics::LevelFinishTrackingData&) override {}
    void VideoAdsAvailableEvent(const std::string& t, const std::string& p, const std::string& r,
                                bool) override {
        // The bool is dropped, so two events that differ only in it leave identical lines.
        Seen.push_back("available " + t + " " + p + " " + r);
    }
    // Started and watched events are ignored here, so Seen holds availability lines alone; a
    // watched advert is checked through tracked instead.
    void VideoAdsStartedEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void VideoAdsWatchEvent(const std::string&, const std::string&, const std::string&, bool) override {}
    void TrackSkinUnlock(const Analytics::SkinUnlockTrackingData&) override {}
    void TrackABChange(const Analytics::ABData&) override {}
    void RateUs(const std::string&, const std::string&) override {}
};

class EndScreensFixture : public CoreTests::GameFlowFixture {
protected:
    void SetUp() override {
        // Static state left by an earlier test in the same process has to go before the base
        // fixture builds its world.
        UI::UIManager::ResetForTests();
        Monetization::AdsController::ResetForTests();
        GameFlowFixture::SetUp();
        // The literal's type picks the Setting overload and with it the stored type: 1.0f is kept
        // as a Float, 3 as an Int. Writing 1 for the chance would fill IntValue and leave
        // FloatValue untouched.
        monetization._localProperties = {
            Setting("GameOver_AdsMultiplierChance", 1.0f), Setting("RateUs_ShowAfterSessions", 3),
            Setting("RateUs_LevelsToUnlockFirstTime", 2),  Setting("RateUs_LevelsToUnlockSecondTime", 4),
            Setting("Ads_InterstitialTimer", 0),           Setting("Ads_Interstitial_Sessions", 0)};
        // Pushed only after the list is assigned, since the defaults are taken from it.
        monetization.PushLocalDefaults();
        ui._localProperties = {Setting("RateUs_StoreAppId", std::string("games.cropchain.app"))};
        ui.PushLocalDefaults();
        // These statics point at members of this fixture, so TearDown has to clear them before the
        // members are destroyed.
        Progress::Settings::MonetizationSettings = &monetization;
        Progress::Settings::UISettings = &ui;

        using Core::Hub;
        Hub::TrackAdWatched
            .Subscribe([this](const Analytics::AdsWatchedTrackingData* d) {
                // Type, placement and result are joined by single spaces, and Tracked needs
                // exactly that text. The string is built inside the callback, so the event pointer
                // is not kept.
                tracked.push_back(Analytics::AnalyticsManager::AdTypeText(d->Type) + " " + d->Placement +
                                  " " + d->Result);
            })
            .AddTo(subs);
        Hub::TrackRateUs
            .Subscribe([this](const Analytics::RateUsAData* d) {
                // The result is written as a number after the reason, in the form "rate <reason>
                // <number>".
                tracked.push_back("rate " + d->ShowReason + " " + std::to_string(d->RateResult));
            })
            .AddTo(subs);
        // Holds the last value sent, and false until the first one arrives.
        Hub::PauseStateChanged.Subscribe([this](bool p) { paused = p; }).AddTo(subs);
    }
    void TearDown() override {
        // The base goes down first, while the settings, adverts service and managers its objects
        // may use are still there; the statics are reset after it.
        GameFlowFixture::TearDown();
        Progress::Settings::ResetForTests();
        Progress::LocalizationLoader::SetResourceRoot({});
        Progress::CultureManager::Reset();
        Monetization::AdsController::ResetForTests();
        UI::UIManager::ResetForTests();
    }

    // One local setting of each kind.
    static Progress::LocalSettingsData Setting(const char* id, int value) {
        // Passing a SettingType selects the overload below that fills in the id and type, so this
        // call does not recurse. The type has to match the value field set next.
        Progress::LocalSettingsData d = Setting(id, Progress::SettingType::Int);
        d.IntValue = value;
        return d;
    }
    static Progress::LocalSettingsData Setting(const char* id, float value) {
        Progress::LocalSettingsData d = Setting(id, Progress::SettingType::Float);
        d.FloatValue = value;
        return d;
    }
    static Progress::LocalSettingsData Setting(const char* id, std::string value) {
        Progress::LocalSettingsData d = Setting(id, Progress::SettingType::String);
        d.StringValue = std::move(value);
        return d;
    }
    // Shared by the three overloads above; the value fields stay at their defaults until the
    // caller sets one.
    static Progress::LocalSettingsData Setting(const char* id, Progress::SettingType type) {
        Progress::LocalSettingsData d;
        d.Id = id;
        d.SettingType = type;
        return d;
    }

    // The screens, the manager, adverts doing outcome and analytics; then a
    // second of frames so the adverts are loaded.
    void Build(Engine::AdOutcome outcome = Engine::AdOutcome::Fill) {
        // The shipped English texts.
        Progress::LocalizationLoader::SetResourceRoot(TestSupport::AssetsDir());
        Progress::CultureManager::Reset();
        Progress::CultureManager::SetCurrentCulture("en-US");
        scene->CreateObject("Locale").AddComponent<Progress::Locale>();
        // Comes after the resource root, the culture and the Locale component are in place, so the
        // reload reads the English texts.
        Progress::LocalizationLoader::ReloadResources();
        Engine::SceneObject& holder = scene->CreateObject("Screens");
        holder.SetActive(false);
        // Inactive while it is put together, as the game's canvas is.
        Engine::SceneObject& canvas = scene->CreateObject("Canvas");
        canvas.SetActive(false);
        canvas.AddComponent<Engine::Canvas>();
        // Created before the screens because EndScreens::Build takes the manager by reference.
        manager = &holder.AddComponent<UI::UIManager>();
        screens = UI::EndScreens::Build(*scene, canvas, holder, *manager);

        Engine::HouseAdSettings settings;
        settings.Outcome = outcome;
        settings.Creatives = creatives;
        // Kept in a member because the controller is handed a reference to it and goes on running
        // after Build returns.
        house = std::make_unique<Engine::HouseAdService>(settings);
        Engine::SceneObject& ads = scene->CreateObject("Ads");
        ads.SetActive(false);
        ads.AddComponent<Monetization::AdsController>().Configure(
            *house, network,
            {"c0ffee0000000001", "c0ffee0000000002", "c0ffee0000000003", std::string(86, 'k')},
            &monetization);
        ads.AddComponent<Monetization::AdsBlocker>()._root = &scene->CreateObject("Blocker", &ads);
        Engine::SceneObject& analytics = scene->CreateObject("Analytics");
        analytics.SetActive(false);
        recorder = &analytics.AddComponent<RecordingAnalytics>();
        // The recorder is the manager's sole controller, so nothing is sent to a real analytics
        // service. The scene owns it; recorder is a plain pointer, valid while the scene lives.
        analytics.AddComponent<Analytics::AnalyticsManager>().analyticsControllers = {recorder};
        // Objects wake only once fully wired: adverts and analytics first, then the canvas, and
        // the screen manager's holder last, when everything it works with is active.
        ads.SetActive(true);
        analytics.SetActive(true);
        canvas.SetActive(true);
        holder.SetActive(true);
        RunSeconds(1.0);
    }

    // A match in play with the user's harvester carrying plants: 30 of the
    // first kind, 12 of the second.
    CoreTests::FakeHarvester& StartMatch(float roundTime = 60.0f) {
        CoreTests::FakeHarvester& user = AddPlayer();
        EnterFrozenGamePlay(roundTime);
        // Registration and the plant counts are delivered while play is frozen, and Resume comes
        // last, so the match goes on with them already counted.
        gm->RegisterHarvester(user.Id());
        Core::Hub::ResourceModified.OnNext({user.Id(), &plants[0], 30});
        Core::Hub::ResourceModified.OnNext({user.Id(), &plants[1], 12});
        // Set on its own and not derived from the plants: the counts add up to 42 while this stays
        // 23.4.
        user.Harvested = 23.4;
        Resume();
        return user;
    }
    // The user's harvester explodes and the revive offer opens.
    void DieIntoReviveOffer(CoreTests::FakeHarvester& user) {
        Explode(user);
        // A failed ASSERT returns from this helper alone, and the test carries on after the call.
        // A test that must stop there has to check HasFatalFailure.
        ASSERT_TRUE(RunUntil(Core::GameState::Revive));
    }

    // True for exactly one matching line: an event tracked twice gives n = 2 and fails, just as a
    // missing one does.
    bool Tracked(const std::string& text) const {
        int n = 0;
        for (const auto& t : tracked)
            n += t == text;
        return n == 1;
    }

    Progress::MonetizationSettings monetization;
    Progress::UISettings ui;
    Engine::FixedNetworkReachability network{true};
    // What the house adverts promote (none unless a test sets them before Build).
    std::vector<Engine::AdCreative> creatives;
    std::unique_ptr<Engine::HouseAdService> house;
    // Null until Build has run, as is recorder.
    UI::UIManager* manager = nullptr;
    UI::EndScreens screens;
    RecordingAnalytics* recorder = nullptr;
    std::vector<std::string> tracked;
    bool paused = false;
};

} // namespace UITests
