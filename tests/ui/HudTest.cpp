// The parts of the match HUD on their own: the clock's digits, ring and
// countdown thresholds, the label and share bars, the plates' slides and the
// leaderboard's order, and the fill bar's steady pace.
#include "ui/GameScreens.h"
#include "ui/GameTimerUI.h"
#include "ui/NumberTexts.h"
#include "ui/OSDManager.h"
#include "ui/PlayerOSDUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/RankPlateUI.h"
#include "ui/RankerManager.h"
#include "ui/UIManager.h"

#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDump.h"
#include "field/VisibilitySystem.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "progress/LocalizationLoader.h"
#include "support/AssetsDir.h"
#include "support/HarvesterTestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::SceneObject;

struct Widgets {
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    template <class T> T& Add(const char* name) { return scene.CreateObject(name).AddComponent<T>(); }
};

TEST(GameTimerUITest, DigitsRingAndCountdownFollowTheTimeLeft) {
    Progress::LocalizationLoader::SetResourceRoot(TestSupport::AssetsDir());
    Progress::LocalizationLoader::ReloadResources();
    Widgets w;
    auto& timer = w.Add<UI::GameTimerUI>("Timer");
    auto& ring = w.Add<Engine::Image>("Ring");
    auto& minutes = w.Add<Engine::Text>("Minutes");
    auto& seconds = w.Add<Engine::Text>("Seconds");
    auto& message = w.Add<Engine::Text>("Message");
    auto& group = w.Add<Engine::CanvasGroup>("MessageGroup");
    timer.m_TimerFiller = &ring;
    timer._minutesText = &minutes;
    timer._secondsText = &seconds;
    timer.m_LastSecText = &message;
    timer.m_LastSeconds = {10, 5};
    UI::UITweenAnimation fade;
    fade.What = UI::UITweenAnimation::Kind::Fade;
    fade.Group = &group;
    fade.From = glm::vec3(1.0f);
    fade.To = glm::vec3(0.0f);
    fade.Duration = 0.2f;
    fade.Delay = 0.5f;
    timer.m_Animations = {fade};
    group.Alpha = 0.0f;
    timer.SetTimer(120.0f);
    EXPECT_EQ(ring.FillAmount, 1.0f);

    struct Case {
        float Left;
        const char* Minutes;
        const char* Seconds;
        const char* Message; // what the countdown shows afterwards
        float Alpha;         // of the message's group: 1 right after a threshold plays
    };
    for (const Case c :
         {Case{120.0f, "02", "00", "", 0.0f}, Case{75.5f, "01", "15", "", 0.0f},
          Case{10.5f, "00", "10", "", 0.0f}, Case{10.0f, "00", "10", "10 seconds left!", 1.0f},
          Case{9.0f, "00", "09", "10 seconds left!", 0.0f}, Case{4.2f, "00", "04", "5 seconds left!", 1.0f},
          // The last threshold plays once, not every frame below it.
          Case{3.9f, "00", "03", "5 seconds left!", 0.0f}, Case{0.0f, "00", "00", "5 seconds left!", 0.0f}}) {
        timer.UpdateTime(c.Left);
        EXPECT_EQ(minutes.GetText(), c.Minutes) << c.Left;
        EXPECT_EQ(seconds.GetText(), c.Seconds) << c.Left;
        EXPECT_NEAR(ring.FillAmount, c.Left / 120.0f, 1e-6f) << c.Left;
        EXPECT_EQ(message.GetText(), c.Message) << c.Left;
        EXPECT_EQ(group.Alpha, c.Alpha) << c.Left;
        // The message fades out before the next time is shown.
        for (int i = 0; i < 60; ++i)
            w.loop.RunFrame();
    }
    Progress::LocalizationLoader::SetResourceRoot({});
}

TEST(PlayerOSDUITest, BarsShowProgressBetweenTheGoalsAndAreFullOnTheLastLevel) {
    Widgets w;
    auto& label = w.Add<UI::PlayerOSDUI>("Label");
    auto& bar = w.Add<Engine::Slider>("Bar");
    auto& percent = w.Add<Engine::Text>("Percent");
    label.m_ProgressBar = &bar;
    label._percentageText = &percent;
    label._showPercentage = true;
    struct Case {
        float Min, Max;
        double Value;
        float Shown; // normalised bar
        bool LastLevel;
    };
    for (const Case c : {Case{10.0f, 20.0f, 15.0, 0.5f, false}, Case{10.0f, 20.0f, 25.0, 1.0f, false},
                         Case{0.0f, 100.0f, 12.3, 0.123f, false},
                         // Equal goals: the top level, shown full whatever the share.
                         Case{35.0f, 35.0f, 12.0, 1.0f, true},
                         // A minimum above the maximum is brought just under it.
                         Case{40.0f, 30.0f, 30.0, 1.0f, true}}) {
        label.SetLimits(c.Min, c.Max);
        label.SetProgress(c.Value);
        EXPECT_NEAR(bar.NormalizedValue(), c.Shown, 1e-4f) << c.Min << ".." << c.Max << " at " << c.Value;
        EXPECT_EQ(label.MaxLevelReached(), c.LastLevel);
        EXPECT_LT(bar.MinValue, bar.MaxValue);
        EXPECT_EQ(percent.GetText(), UI::NumberTexts::FormatPercentage(c.Value));
    }
}

// A plate whose root is its own rectangle.
UI::RankPlateUI& MakePlate(Engine::Scene& scene, SceneObject* parent, const std::string& name, float height) {
    SceneObject& obj = scene.CreateObject(name, parent);
    auto& rt = obj.AddComponent<Engine::RectTransform>();
    rt.SizeDelta = {300.0f, height};
    auto& plate = obj.AddComponent<UI::RankPlateUI>();
    plate.m_Root = &rt;
    plate._rectTransform = &rt;
    return plate;
}

// Every skin colour a plate can take keeps its name and share readable (contrast 3:1 at least;
// white letters on the white and pink skins were not).
TEST(RankPlateUITest, LettersStandOutOnThePlateOfEverySkinColour) {
    int colours = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestSupport::AssetsDir() / "skins")) {
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in);
        if (!doc.contains("skins")) continue;
        for (const auto& skin : doc["skins"]) {
            const std::string hex = skin["color"];
            const glm::vec3 plate(std::stoi(hex.substr(1, 2), nullptr, 16) / 255.0f,
                                  std::stoi(hex.substr(3, 2), nullptr, 16) / 255.0f,
                                  std::stoi(hex.substr(5, 2), nullptr, 16) / 255.0f);
            EXPECT_GE(UI::RankPlateUI::Contrast(plate, UI::RankPlateUI::TextColorOn(plate)), 3.0f)
                << skin["id"] << " " << hex;
            ++colours;
        }
    }
    EXPECT_GT(colours, 0) << "no skin colours found";
    // The measure itself: black on white is 21:1, a colour on itself 1:1.
    EXPECT_NEAR(UI::RankPlateUI::Contrast(glm::vec3(0.0f), glm::vec3(1.0f)), 21.0f, 0.01f);
    EXPECT_NEAR(UI::RankPlateUI::Contrast(glm::vec3(0.4f), glm::vec3(0.4f)), 1.0f, 1e-5f);
}

TEST(RankPlateUITest, ATargetChangedDuringASlideIsReachedAfterTheSlide) {
    Widgets w;
    UI::RankPlateUI& plate = MakePlate(w.scene, nullptr, "Plate", 50.0f);
    plate.MoveTo({0.0f, -100.0f}, 0.5f);
    plate.OnSystemUpdate(0.25f);
    EXPECT_EQ(plate.Position(), glm::vec2(0.0f, -50.0f));
    // Two leaderboard updates during the slide: the first finishes, then the latest is taken up.
    plate.MoveTo({0.0f, -200.0f}, 0.5f);
    plate.MoveTo({0.0f, -300.0f}, 0.5f);
    plate.OnSystemUpdate(0.25f);
    EXPECT_EQ(plate.Position(), glm::vec2(0.0f, -100.0f));
    EXPECT_TRUE(plate.Moving());
    plate.OnSystemUpdate(0.25f);
    EXPECT_EQ(plate.Position(), glm::vec2(0.0f, -200.0f)) << "half way from -100 to -300";
    plate.OnSystemUpdate(0.25f);
    EXPECT_EQ(plate.Position(), glm::vec2(0.0f, -300.0f));
    EXPECT_FALSE(plate.Moving());
    // Already there: nothing starts; hiding stops a slide where it is.
    plate.MoveTo({0.0f, -300.0f}, 0.5f);
    EXPECT_FALSE(plate.Moving());
    plate.MoveTo({0.0f, 0.0f}, 0.5f);
    plate.SetActive(false);
    plate.OnSystemUpdate(0.25f);
    EXPECT_EQ(plate.Position(), glm::vec2(0.0f, -300.0f));
}

TEST(RankerManagerTest, PlatesStackFromTheFirstPlaceByHeightAndSpacing) {
    Widgets w;
    std::vector<UI::RankPlateUI*> plates{&MakePlate(w.scene, nullptr, "A", 58.0f),
                                         &MakePlate(w.scene, nullptr, "B", 40.0f),
                                         &MakePlate(w.scene, nullptr, "C", 58.0f)};
    struct Case {
        glm::vec2 Initial, Offset;
        std::vector<glm::vec2> Expected;
    };
    for (const Case& c : {Case{{0, 1}, {0, -1}, {{0, 0}, {0, -66}, {0, -114}}},
                          // Upwards with a sideways step; 0 stacks upwards as well.
                          Case{{10, 0}, {5, 2}, {{10, 2}, {15, 68}, {20, 116}}},
                          Case{{0, 0}, {0, 0}, {{0, 0}, {0, 66}, {0, 114}}}}) {
        std::vector<glm::vec2> out;
        UI::RankerManager::Positions(plates, c.Initial, c.Offset, 8.0f, out);
        EXPECT_EQ(out, c.Expected);
    }
}

// The leaderboard over real harvesters, one of which dies.
class RankerManagerMatchTest : public TestSupport::HarvesterTestWorld {
protected:
    void SetUp() override {
        HarvesterTestWorld::SetUp();
        SceneObject& board = scene->CreateObject("Ranker");
        board.SetActive(false);
        ranker = &board.AddComponent<UI::RankerManager>();
        ranker->m_PlateOffset = {0.0f, -1.0f};
        ranker->_initialOffset = {0.0f, 1.0f};
        ranker->m_PlateSpacing = 8.0f;
        for (const char* name : {"Plate0", "Plate1", "Plate2"})
            ranker->_plates.push_back(&MakePlate(*scene, &board, name, 58.0f));
        board.SetActive(true);
        for (const char* name : {"Ann", "Bob", "Cid"}) {
            auto& data = players.emplace_back(std::make_unique<Harvesters::PlayerData>());
            data->Name = name;
            data->Machine = &RunningHarvester(name, {0, 0, 0}, 0.0f);
            list.push_back(data.get());
        }
    }
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 1; ++i)
            loop->RunFrame();
    }
    float Y(int player) { return ranker->PlateOf(list[player])->Position().y; }

    UI::RankerManager* ranker = nullptr;
    std::vector<std::unique_ptr<Harvesters::PlayerData>> players;
    std::vector<Harvesters::PlayerData*> list;
};

TEST_F(RankerManagerMatchTest, ADeadHarvesterLosesItsPlateAndTheOthersSlideUp) {
    for (UI::RankPlateUI* p : ranker->_plates)
        EXPECT_FALSE(p->m_Root->Object().ActiveSelf()) << "hidden until a leaderboard comes";
    ranker->SetupPlates(list);
    RunSeconds(0.6f);
    EXPECT_EQ(Y(0), 0.0f);
    EXPECT_EQ(Y(1), -66.0f);
    EXPECT_EQ(Y(2), -132.0f);
    EXPECT_EQ(ranker->PlateOf(list[0])->PlayerName(), "Ann");

    list[1]->Machine->KillByEnemy();
    ranker->SetupPlates(list);
    EXPECT_FALSE(ranker->PlateOf(list[1])->m_Root->Object().ActiveSelf());
    ASSERT_EQ(ranker->SortedPlates().size(), 2u);
    RunSeconds(0.2f);
    EXPECT_LT(Y(2), -66.0f) << "the gap closes by a slide, not a jump";
    EXPECT_GT(Y(2), -132.0f);
    RunSeconds(0.4f);
    EXPECT_EQ(Y(2), -66.0f);

    // A new match frees the plates; they are bound again in the new order.
    Core::Hub::ResetGameplayData.Fire();
    EXPECT_EQ(ranker->PlateOf(list[0]), nullptr);
}

// The first leaderboard of a match shows every plate at its place at once,
// in whatever order the plates were made: none slides in from the place of
// another, so the board never shows wrong places on the way.
TEST_F(RankerManagerMatchTest, PlatesComingIntoViewAppearAtTheirPlaces) {
    ranker->SetupPlates({list[2], list[0], list[1]});
    EXPECT_EQ(Y(2), 0.0f);
    EXPECT_EQ(Y(0), -66.0f);
    EXPECT_EQ(Y(1), -132.0f);
    for (UI::RankPlateUI* p : ranker->SortedPlates())
        EXPECT_FALSE(p->Moving());
}

// Last place overtakes first: the rising plate is drawn over the falling one
// (also where they meet half way) and swells on the way; the one that holds
// its place is not moved in the drawing order, and every plate ends at its
// size in the order of the board.
TEST_F(RankerManagerMatchTest, AnOvertakingPlateIsDrawnOverThePlatesItPassesAndSwellsOnTheWay) {
    ranker->SetupPlates(list);
    RunSeconds(0.6f);
    UI::RankPlateUI* first = ranker->PlateOf(list[0]);
    UI::RankPlateUI* last = ranker->PlateOf(list[2]);
    auto drawIndex = [](const UI::RankPlateUI* p) { return p->GetTransform().SiblingIndex(); };

    ranker->SetupPlates({list[2], list[1], list[0]});
    EXPECT_GT(last->Rise(), 0.0f);
    EXPECT_LT(first->Rise(), 0.0f);
    EXPECT_GT(drawIndex(last), drawIndex(first));
    EXPECT_GT(drawIndex(last), drawIndex(ranker->PlateOf(list[1])));
    float largest = 1.0f;
    bool met = false;
    for (int i = 0; i < 40; ++i) {
        RunSeconds(0.0f);
        largest = std::max(largest, last->PopScale());
        EXPECT_EQ(first->PopScale(), 1.0f) << "a falling plate keeps its size";
        if (std::fabs(last->Position().y - first->Position().y) < 10.0f) met = true;
        ranker->SetupPlates({list[2], list[1], list[0]});
        EXPECT_GT(drawIndex(last), drawIndex(first)) << "frame " << i;
    }
    EXPECT_TRUE(met) << "the plates crossed while watched";
    EXPECT_GT(largest, 1.04f);
    EXPECT_LT(largest, 1.07f);
    EXPECT_EQ(Y(2), 0.0f);
    EXPECT_EQ(Y(0), -132.0f);
    EXPECT_EQ(last->PopScale(), 1.0f);
    EXPECT_EQ(last->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(last->m_Root->AnchoredPosition, glm::vec2(0.0f)) << "drawn where it stands";
}

TEST(RankerManagerTest, TheDrawOrderPutsStillAndFallingPlatesFirstAndTheFurthestRiserLast) {
    Widgets w;
    std::vector<UI::RankPlateUI*> plates;
    // Rises of the plates' slides: 0 is still.
    const float rises[] = {0.0f, 132.0f, -66.0f, 66.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        UI::RankPlateUI& p = MakePlate(w.scene, nullptr, "P" + std::to_string(i), 58.0f);
        p.SetPosition({0.0f, -rises[i]});
        p.MoveTo({0.0f, 0.0f}, 0.5f);
        plates.push_back(&p);
    }
    UI::RankerManager::DrawOrder(plates);
    std::string order;
    for (const UI::RankPlateUI* p : plates)
        order += p->Object().Name().substr(1);
    EXPECT_EQ(order, "20431");
}

TEST(ProgressBarUITest, TheFillMovesAtItsSpeedOrJumps) {
    Widgets w;
    auto& bar = w.Add<UI::ProgressBarUI>("Bar");
    auto& fill = w.Add<Engine::Image>("Fill");
    fill.Fill = Engine::FillMethod::Horizontal;
    fill.FillAmount = 0.0f;
    bar._progressBar = &fill;
    bar._fillSpeed = 1.0f;
    bar.ProgressChanged(0.5f, false);
    EXPECT_EQ(fill.FillAmount, 0.0f);
    for (const float expected : {0.2f, 0.4f, 0.5f, 0.5f}) {
        bar.OnSystemUpdate(0.2f);
        EXPECT_NEAR(fill.FillAmount, expected, 1e-6f);
    }
    bar.ProgressChanged(0.1f, false);
    bar.OnSystemUpdate(0.3f);
    EXPECT_NEAR(fill.FillAmount, 0.2f, 1e-6f) << "down at the same pace";
    bar.ProgressChanged(0.9f, true);
    EXPECT_EQ(fill.FillAmount, 0.9f);
}

} // namespace

namespace {

// The HUD over real harvesters, one in front of the game camera, one far off.
class HudOverHarvestersTest : public TestSupport::HarvesterTestWorld {
protected:
    void SetUp() override {
        UI::UIManager::ResetForTests();
        UI::OSDManager::ResetForTests();
        Field::VisibilitySystem::ResetStatics();
        HarvesterTestWorld::SetUp();
        SceneObject& cam = scene->CreateObject("GameCamera");
        cam.GetTransform().SetPosition({0.0f, 30.0f, -20.0f});
        cam.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        camera = &cam.AddComponent<Engine::CameraComponent>();
        scene->CreateObject("Visibility").AddComponent<Field::VisibilitySystem>(camera);
        screens = UI::GameScreens::Build(*scene, nullptr, camera);
        loop->RunFrame();
        screens.Manager->GamePlayHUDShow();
        Core::Hub::GameplayEntered.Fire(Core::GameState::GamePlay);
    }
    void TearDown() override {
        Harvesters::HarvesterSpawner::PlayerIndexLookup.clear();
        HarvesterTestWorld::TearDown();
        Field::VisibilitySystem::ResetStatics();
        UI::OSDManager::ResetForTests();
        UI::UIManager::ResetForTests();
        Core::Hub::ResetForTests();
    }
    Harvesters::HarvesterMachine& Start(const char* name, int index, glm::vec3 at) {
        auto& data = Harvesters::HarvesterSpawner::PlayerIndexLookup[index];
        data = std::make_unique<Harvesters::PlayerData>();
        data->Name = name;
        Harvesters::HarvesterMachine& h = MakeHarvester(name);
        h.SetPlayerIndex(index);
        data->Machine = &h;
        h.Reset();
        Place(h, at, 0.0f);
        h.Run();
        return h;
    }
    // The names the visible labels show.
    std::vector<std::string> LabelNames() {
        std::vector<std::string> names;
        for (const Engine::DumpedWidget& w : Engine::VisibleWidgets(*scene))
            if (w.Path.rfind("GamePlayHUD/Labels/", 0) == 0 && w.Kind == "text") names.push_back(w.Text);
        return names;
    }
    int PopUps() {
        int n = 0;
        for (const Engine::DumpedWidget& w : Engine::VisibleWidgets(*scene))
            if (w.Path.rfind("GamePlayHUD/LevelUps/", 0) == 0) ++n;
        return n;
    }

    Engine::CameraComponent* camera = nullptr;
    UI::GameScreens screens;
};

TEST_F(HudOverHarvestersTest, LabelsAndPopUpsOnlyOverHarvestersTheCameraSees) {
    Harvesters::HarvesterMachine& near = Start("Near", 1, {0.0f, 0.0f, 0.0f});
    Harvesters::HarvesterMachine& far = Start("Far", 2, {0.0f, 0.0f, 600.0f});
    for (int i = 0; i < 3; ++i)
        loop->RunFrame();
    ASSERT_NE(screens.Labels->LabelOf(1), nullptr);
    ASSERT_NE(screens.Labels->LabelOf(2), nullptr) << "every running harvester has a label";
    EXPECT_EQ(LabelNames(), std::vector<std::string>{"Near"}) << "only the one on screen shows it";
    // Over the harvester: the centre of the canvas, raised by the label's offset.
    const glm::vec2 at = screens.Labels->LabelOf(1)->m_Root->AnchoredPosition;
    const glm::vec3 viewport = camera->GetCamera().WorldToViewportPoint(near.Position());
    EXPECT_NEAR(at.x, (viewport.x - 0.5f) * screens.Canvas->Size().x, 1e-3f);
    EXPECT_GT(at.y, (viewport.y - 0.5f) * screens.Canvas->Size().y);

    Core::Hub::PlayerLevelUp.Fire(&far);
    EXPECT_EQ(PopUps(), 0) << "a level-up nobody sees shows nothing";
    Core::Hub::PlayerLevelUp.Fire(&near);
    loop->RunFrame();
    EXPECT_EQ(PopUps(), 1);
    for (int i = 0; i < 90; ++i)
        loop->RunFrame();
    EXPECT_EQ(PopUps(), 0) << "the pop-up is back in its pool";

    // A harvester that stops running loses its label; the label waits for the next one.
    near.Stop();
    loop->RunFrame();
    EXPECT_EQ(screens.Labels->LabelOf(1), nullptr);
    EXPECT_TRUE(LabelNames().empty());
}

} // namespace
