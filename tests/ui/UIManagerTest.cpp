// The screen manager: the stack of screens (one visible, the last shown), the
// overlays outside it, and the screens it shows and hides as the game's state
// machine moves from the menu through a match to its end.
#include "ui/UIManager.h"
#include "ui/WindowUI.h"

#include "core/GameFlowFixture.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "monetization/AdsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Core::GameState;
using UI::EScreenType;
using UI::UIManager;

// A screen that counts its show and hide beginnings.
class CountingScreen : public UI::WindowUI {
public:
    EScreenType Type = EScreenType::MainMenuScreen;
    EScreenType ScreenType() const override { return Type; }
    int Shows = 0, Hides = 0;

protected:
    void OnShowBegin() override { ++Shows; }
    void OnHideBegin() override { ++Hides; }
};

// The manager with a main menu, a revive screen, a HUD and both overlays.
struct Screens {
    explicit Screens(Engine::Scene& scene) {
        Engine::SceneObject& holder = scene.CreateObject("Screens");
        holder.SetActive(false);
        manager = &holder.AddComponent<UIManager>();
        for (EScreenType t :
             {EScreenType::MainMenuScreen, EScreenType::ReviveScreen, EScreenType::GamePlayHUD,
              EScreenType::WaitingScreen, EScreenType::LoadingScreen}) {
            Engine::SceneObject& logic = scene.CreateObject(UI::ToString(t), &holder);
            auto& screen = logic.AddComponent<CountingScreen>();
            screen.Type = t;
            screen.rootView = &scene.CreateObject(std::string(UI::ToString(t)) + "View");
            all.push_back(&screen);
        }
        manager->_allScreens = {all[0], all[1]};
        manager->gamePlayHUD = all[2];
        manager->waitingScreen = all[3];
        manager->loadingScreen = all[4];
        holder.SetActive(true);
    }
    CountingScreen& Menu() { return *all[0]; }
    CountingScreen& Revive() { return *all[1]; }
    CountingScreen& Hud() { return *all[2]; }
    CountingScreen& Loading() { return *all[4]; }

    UIManager* manager = nullptr;
    std::vector<CountingScreen*> all;
};

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIManager::ResetForTests();
        Core::Hub::ResetForTests();
        Core::Hub::HideAllScreens.Subscribe([this] { ++hideAllFired; }).AddTo(subs);
    }
    void TearDown() override {
        subs.Dispose();
        Core::Hub::ResetForTests();
        UIManager::ResetForTests();
    }
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Rx::CompositeDisposable subs;
    int hideAllFired = 0;
};

TEST_F(UIManagerTest, TheStackShowsItsTopAndGoesBackToTheScreenBelow) {
    Screens s(scene);
    loop.RunFrame(); // start: everything hidden, the main menu pushed
    ASSERT_EQ(UIManager::Instance(), s.manager);
    EXPECT_EQ(s.manager->TopScreen(), &s.Menu());
    EXPECT_TRUE(s.Menu().IsActive());
    EXPECT_EQ(s.Menu().Shows, 1);

    // Showing the screen already on top: no second show, no second entry.
    UIManager::ShowScreen(EScreenType::MainMenuScreen);
    EXPECT_EQ(s.Menu().Shows, 1);
    EXPECT_EQ(s.manager->ScreenStack().size(), 1u);

    // A second screen hides the first, which stays in the stack; back shows it again.
    UIManager::ShowScreen(EScreenType::ReviveScreen);
    EXPECT_FALSE(s.Menu().IsActive());
    EXPECT_TRUE(s.Revive().IsActive());
    EXPECT_EQ(s.manager->ScreenStack().size(), 2u);
    EXPECT_EQ(UIManager::VisibleScreenNames(), std::vector<std::string>{"ReviveScreen"});
    UIManager::GoBack();
    EXPECT_FALSE(s.Revive().IsActive());
    EXPECT_TRUE(s.Menu().IsActive());
    EXPECT_EQ(s.Menu().Shows, 2);
    EXPECT_EQ(s.Revive().Hides, 1);

    // A screen in the middle goes without anything shown in its place.
    UIManager::ShowScreen(EScreenType::ReviveScreen);
    UIManager::HideScreen(EScreenType::MainMenuScreen);
    EXPECT_EQ(s.manager->ScreenStack(), std::vector<UI::WindowUI*>{&s.Revive()});
    EXPECT_EQ(s.Menu().Hides, 2) << "hidden once when covered, not again when already hidden";
    EXPECT_TRUE(s.Revive().IsActive());

    // A type no screen has changes nothing.
    UIManager::ShowScreen(EScreenType::GamePlayHUD);
    EXPECT_EQ(s.manager->TopScreen(), &s.Revive());
}

TEST_F(UIManagerTest, HidingAllAlwaysTellsTheHubAndOverlaysStayOutOfTheStack) {
    Screens s(scene);
    loop.RunFrame();
    const int before = hideAllFired;
    UIManager::HideAllScreens();
    EXPECT_FALSE(s.Menu().IsActive());
    EXPECT_TRUE(s.manager->ScreenStack().empty());
    UIManager::HideAllScreens();
    EXPECT_EQ(hideAllFired, before + 2) << "fired with an empty stack too";

    UIManager::ShowLoadingScreen();
    UIManager::ShowLoadingScreen();
    EXPECT_EQ(s.Loading().Shows, 1) << "a loading screen already up is not restarted";
    UIManager::ShowWaitingScreen();
    s.manager->GamePlayHUDShow();
    EXPECT_TRUE(s.manager->ScreenStack().empty());
    EXPECT_EQ(UIManager::VisibleScreenNames(),
              (std::vector<std::string>{"LoadingScreen", "WaitingScreen", "GamePlayHUD"}));
    UIManager::HideLoadingScreen();
    UIManager::HideLoadingScreen();
    EXPECT_EQ(s.Loading().Hides, 1) << "hiding a hidden screen does not begin a hide";
}

TEST_F(UIManagerTest, EntryPointsDoNothingWithoutAManager) {
    UIManager::ShowScreen(EScreenType::MainMenuScreen);
    UIManager::GoBack();
    UIManager::HideScreen(EScreenType::ReviveScreen);
    UIManager::ShowLoadingScreen();
    UIManager::HideWaitingScreen();
    EXPECT_TRUE(UIManager::VisibleScreenNames().empty());
    UIManager::HideAllScreens();
    EXPECT_EQ(hideAllFired, 1);
}

// The screens through a whole match, driven by the real game flow.
class UIManagerFlowTest : public CoreTests::GameFlowFixture {
protected:
    void SetUp() override {
        UIManager::ResetForTests();
        Monetization::AdsController::ResetForTests();
        GameFlowFixture::SetUp();
        Core::Hub::HideAllScreens.Subscribe([this] { trace.emplace_back("HideAllScreens"); }).AddTo(subs);
    }
    void TearDown() override {
        GameFlowFixture::TearDown();
        UIManager::ResetForTests();
    }
};

TEST_F(UIManagerFlowTest, ScreensFollowTheMatchAndAReviveWithoutAnAdvertEndsIt) {
    Screens s(*scene);
    CoreTests::FakeHarvester& user = AddPlayer();
    ASSERT_TRUE(RunUntil(GameState::MainMenu));
    EXPECT_TRUE(s.Menu().IsActive());
    EXPECT_FALSE(s.Hud().IsActive());

    // Leaving the menu hides it; the HUD comes with the preparation.
    UIManager::ShowLoadingScreen();
    gm->StartGame();
    EXPECT_FALSE(s.Menu().IsActive());
    EXPECT_TRUE(s.Hud().IsActive());
    EXPECT_TRUE(s.Loading().IsActive());
    ASSERT_TRUE(RunUntil(GameState::GamePlay));
    EXPECT_FALSE(s.Loading().IsActive()) << "play begins: the loading cover goes";

    // The user dies with time left; no rewarded advert is ready, so the revive
    // is cancelled at once and the match ends by collision.
    RunSeconds(1.0);
    trace.clear();
    Explode(user);
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    EXPECT_TRUE(Traced("State:GamePlay>Revive"));
    EXPECT_TRUE(Traced("GameOver:Collision"));
    EXPECT_FALSE(s.Revive().IsActive());
    EXPECT_EQ(s.Revive().Shows, 0);
    EXPECT_TRUE(s.Hud().IsActive()) << "the HUD stays up through the end of the match";

    // Leaving the game over takes the HUD and every screen away.
    trace.clear();
    gm->ShowRateUs();
    EXPECT_FALSE(s.Hud().IsActive());
    EXPECT_TRUE(Traced("HideAllScreens"));
    gm->ShowMainMenu();
    EXPECT_TRUE(s.Menu().IsActive());
}

} // namespace
