// The HUD's booster icons in a whole headless match under the strict log: the
// level spawns boosters often (every kind, none behind an advert) and the
// autopilot drives over them. While a timed booster helps the user, the
// interface as --dump-ui writes it shows its icon with a ring at the time left;
// once it has ended (and its icon has shrunk away) and after the match, none.
// With every pick-up behind an advert, a tap on the offer's button through
// --input plays the advert: watched, the user gets the booster; closed early,
// nothing.
#include "app/FrequentBoosterAssets.h"
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterLogicBase.h"
#include "boosters/BoosterPickup.h"
#include "boosters/BoosterReactions.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIDump.h"
#include "harvesters/HarvesterMachine.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"
#include "ui/Boosters/BoosterPanel.h"
#include "ui/Boosters/BoosterPanelItem.h"
#include "ui/GameScreens.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using nlohmann::json;

json ReadPanelsJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// A headless autopilot match on the first field, on the assets under dir/assets, with a data folder named for
// it.
App::CommandLine AutopilotMatch(const std::filesystem::path& dir, const std::string& name, std::uint64_t seed,
                                double duration) {
    App::CommandLine o;
    o.Headless = true;
    o.Level = "meadow";
    o.Seed = seed;
    o.Autopilot = true;
    o.Duration = duration;
    o.DataDir = (dir / ("data-" + name)).string();
    o.AssetsDir = (dir / "assets").string();
    return o;
}

// The fill of the widget at path in a dump, -1 when it is not there (-2: there without a fill).
double FillAt(const json& dump, const std::string& path) {
    for (const json& w : dump["widgets"])
        if (w["path"] == path) return w.contains("fill") ? w["fill"].get<double>() : -2.0;
    return -1.0;
}
bool Shown(const json& dump, const std::string& path) {
    return FillAt(dump, path) != -1.0;
}

TEST(BoosterPanelsIntegrationTest, TheAutopilotsBoostersShowTheirIconsAndRingsWhileTheyRunAndNotAfter) {
    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
    const std::filesystem::path assets = dir.Path() / "assets";
    AppTests::CopyAssetsWithFrequentBoosters(assets);

    App::CommandLine o = AutopilotMatch(dir.Path(), "panels", 5, 60.0);
    o.DumpUi = (dir.Path() / "ui.json").string();
    App::GameApp app(o);
    app.StartUp();
    const UI::BoosterPanel* panel = app.Screens().BoosterIcons;
    ASSERT_NE(panel, nullptr);

    // Every tenth frame of play: what the dump shows against the user's boosters.
    std::map<std::string, int> shownRunning; // samples with the booster running and its icon shown
    std::set<std::string> goneAfter;         // kinds whose icon had gone in a sample after one ran
    int samples = 0;
    const Engine::PhaseHandlerId sampler = app.Loop().AddHandler(Engine::FramePhase::Audio, [&] {
        if (app.Loop().Time().FrameCount % 10 != 0 ||
            app.Flow().Manager->CurrentState() != Core::GameState::GamePlay || !app.Match().User())
            return;
        const auto* reactions = app.Match().User()->Object().GetComponent<Boosters::BoosterReactions>();
        ASSERT_NE(reactions, nullptr);
        const json dump = Engine::DumpUI(app.GetScene(), UI::UIManager::VisibleScreenNames());
        ++samples;
        std::set<std::string> running;
        for (const auto& [data, logic] : reactions->AttachedBoosters()) {
            if (!logic->PositiveEffect() || data->IsPermanent()) continue;
            const std::string base = "GamePlayHUD/BoosterPanel/" + data->_id + "/Badge/";
            running.insert(data->_id);
            const UI::BoosterPanelItem* item = panel->ItemFor(data->Id());
            // The frame it arrives in, its icon is still growing in: it shows from the next.
            if (!Shown(dump, base + "Icon") && item && !item->State()) continue;
            EXPECT_TRUE(Shown(dump, base + "Icon"))
                << data->_id << " at frame " << app.Loop().Time().FrameCount;
            // The ring at the time left; one that has run out (its booster goes this frame) shows none.
            const double left = logic->DurationLeft() / data->GetDuration(logic->HasAdsBonus());
            if (left > 0.0)
                EXPECT_NEAR(FillAt(dump, base + "Time"), left, 1e-3) << data->_id;
            else
                EXPECT_FALSE(Shown(dump, base + "Time")) << data->_id;
            ++shownRunning[data->_id];
        }
        for (const auto& [id, count] : shownRunning) {
            const UI::BoosterPanelItem* item = panel->ItemFor(Boosters::BoosterId(id));
            if (running.count(id) || !item || item->PerformingScaleAnimation()) continue;
            EXPECT_FALSE(Shown(dump, "GamePlayHUD/BoosterPanel/" + id + "/Badge/Icon")) << id << " has ended";
            goneAfter.insert(id);
        }
    });
    ASSERT_EQ(app.Run(), 0);
    app.Loop().RemoveHandler(sampler);
    EXPECT_GT(samples, 100);
    EXPECT_GE(shownRunning.size(), 2u) << "the autopilot ran at least two kinds of booster";
    EXPECT_FALSE(goneAfter.empty()) << "a booster ended during play";

    // After the match nothing is left of them.
    app.Flow().Manager->ForceTimeout();
    for (int i = 0; i < 600 && app.Flow().Manager->CurrentState() != Core::GameState::GameOver; ++i) {
        if (app.Flow().Manager->CurrentState() == Core::GameState::GamePlay)
            app.Flow().Manager->ForceTimeout();
        app.Loop().RunFrame();
    }
    app.Loop().RunFrames(30);
    app.ShutDown();
    const json dump = ReadPanelsJson(dir.Path() / "ui.json");
    ASSERT_FALSE(dump["widgets"].empty());
    for (const json& w : dump["widgets"])
        EXPECT_EQ(w["path"].get<std::string>().rfind("GamePlayHUD/BoosterPanel/", 0), std::string::npos)
            << w["path"];
}

// The boosters the user activated in a match result.
std::vector<std::string> UserBoosters(const json& result) {
    std::vector<std::string> ids;
    for (const json& p : result["players"])
        if (p["isPlayer"].get<bool>())
            for (const json& b : p["boosters"])
                ids.push_back(b["id"].get<std::string>());
    return ids;
}

TEST(BoosterPanelsIntegrationTest,
     ATapOnTheOffersButtonThroughInputPlaysTheAdvertAndOnlyItsRewardGivesTheBooster) {
    TestSupport::StrictLog strict;
    TestSupport::TempDir dir;
    const std::filesystem::path assets = dir.Path() / "assets";
    AppTests::CopyAssetsWithFrequentBoosters(assets, 1.0);
    const auto options = [&](const std::string& name) {
        App::CommandLine o = AutopilotMatch(dir.Path(), name, 3, 40.0);
        o.ResultJson = (dir.Path() / (name + ".json")).string();
        return o;
    };

    // Untouched, the first offer comes and goes: every pick-up is behind an advert, so the user gets nothing.
    double offered = -1.0;
    std::string id;
    {
        App::GameApp app(options("untouched"));
        app.StartUp();
        Rx::CompositeDisposable watch;
        Core::Hub::AdsBoosterPickedUp
            .Subscribe([&](const Core::BoosterAdsPickupData& d) {
                if (offered >= 0.0 || !d.BoosterPickup || !d.BoosterPickup->Data()) return;
                offered = app.Loop().Time().GameTime;
                id = d.BoosterPickup->Data()->_id;
            })
            .AddTo(watch);
        ASSERT_EQ(app.Run(), 0);
    }
    ASSERT_GE(offered, 0.0) << "the autopilot drove over an advert pick-up";
    EXPECT_TRUE(UserBoosters(ReadPanelsJson(dir.Path() / "untouched.json")).empty());

    // The same match with the button tapped half a second after the card opened.
    const std::filesystem::path script = dir.Path() / "tap.jsonl";
    std::ofstream(script) << "{\"t\": " << offered + 0.5
                          << ", \"tap\": \"GamePlayHUD/BoosterAdsPanel/Card0/Face/Get\"}\n";
    struct Case {
        const char* Ads;
        bool Given;
    };
    for (const Case c : {Case{"fill", true}, Case{"click", true}, Case{"close-early", false}}) {
        SCOPED_TRACE(c.Ads);
        App::CommandLine o = options(c.Ads);
        o.InputScript = script.string();
        o.Ads = c.Ads;
        App::GameApp app(o);
        app.StartUp();
        ASSERT_EQ(app.Run(), 0);
        app.ShutDown();
        const std::vector<std::string> used =
            UserBoosters(ReadPanelsJson(dir.Path() / (std::string(c.Ads) + ".json")));
        EXPECT_EQ(used, c.Given ? std::vector<std::string>{id} : std::vector<std::string>{}) << id;
    }
}

} // namespace
