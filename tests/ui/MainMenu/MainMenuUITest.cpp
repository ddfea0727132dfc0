// The main menu through the game's flow: after a match it credits the match's
// plants (multiplied when the result screen's advert was watched) and flies
// them into the next-field panel, unlocks the next field when the plants are
// there and scrolls to it; the bonus gift goes to the least advanced
// requirement below half; play on a locked field plays the last open one; the
// name keeps to its rules; Escape asks before quitting.
#include "ui/MainMenu/MainMenuUI.h"
#include "ui/MainMenu/HarvesterUI.h"
#include "ui/MainMenu/MainMenuLevels.h"
#include "ui/MainMenu/MainMenuScreen.h"
#include "ui/MainMenu/MenuLevel.h"
#include "ui/MainMenu/PlantItemUI.h"
#include "ui/MainMenu/UnlockNextFieldUI.h"
#include "ui/SkinScreen/BoostDescriptionPlate.h"
#include "ui/UIManager.h"

#include "core/GameFlowFixture.h"
#include "core/PlantCounts.h"
#include "core/signals/Hub.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "progress/SkinData.h"
#include "progress/SkinGroup.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Core::GameState;
using Progress::GameData;
using UI::MainMenu::MainMenuUI;

class MainMenuUITest : public CoreTests::GameFlowFixture {
protected:
    void SetUp() override {
        GameFlowFixture::SetUp();
        UI::UIManager::ResetForTests();
        // Three fields: the second needs 400 wheat and grants a skin group, the third 600 wheat and 300 corn.
        plants.emplace_back("barley");
        wheat = &plants[0];
        corn = &plants[1];
        barley = &plants[2];
        Progress::LevelData valley = levels._levels[1];
        valley._levelId = "valley";
        levels._levels.push_back(valley);
        levels._levels[1]._unlockPlants = {{wheat, 400}};
        levels._levels[1]._hasSkinGroupToUnlock = true;
        levels._levels[1]._skinGroupToUnlock = "farmhand";
        levels._levels[2]._unlockPlants = {{wheat, 600}, {corn, 300}};
        levels.Invalidate();
        Core::Hub::LevelUnlocked.Subscribe([this](const Progress::LevelData* l) { unlocked.push_back(l); })
            .AddTo(subs);
        Core::Hub::PlantFled.Subscribe([this] { ++fled; }).AddTo(subs);
        Core::Hub::GiftOpen.Subscribe([this](const auto&) { ++giftsOpened; }).AddTo(subs);
    }
    // Builds the menu (after the saved data of the test is in place) and runs into it.
    void BuildMenu() {
        Engine::SceneObject& screens = scene->CreateObject("Screens");
        screens.SetActive(false);
        auto& manager = screens.AddComponent<UI::UIManager>();
        Engine::SceneObject& canvasObject = scene->CreateObject("Canvas");
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        UI::MainMenu::MainMenuContent content;
        content.Levels = &levels;
        menu = &UI::MainMenu::MainMenuScreen::Build(*scene, canvasObject, screens, canvas, content);
        manager._allScreens = {menu};
        screens.SetActive(true);
        ASSERT_TRUE(RunUntil(GameState::MainMenu));
        Frames(2);
        ASSERT_TRUE(menu->IsActive());
    }
    void Save(const std::string& lastOpen, std::vector<Progress::PlantMetaData> harvested) {
        GameData::SetLastOpenLevel(lastOpen);
        GameData::ClearHarvestedPlants();
        GameData::AddMergeHarvestedPlants(harvested);
    }
    // A match on levelId that earned plants, with the advert multiplier or without, back in the menu.
    void PlayMatch(const std::string& levelId, const Core::PlantCounts& earned, int multiplier = 0) {
        AddPlayer();
        flow.Ingame->CurrentLevelId = levelId;
        gm->StartGame();
        ASSERT_TRUE(RunUntil(GameState::GamePlay));
        gm->GameOverByTimeout();
        ASSERT_TRUE(RunUntil(GameState::GameOver));
        flow.Ingame->SetLevelResult(21.5f, &earned);
        flow.Ingame->HasRewardMultiplier = multiplier > 0;
        flow.Ingame->RewardMultiplier = multiplier;
        gm->ShowMainMenu();
        Frames(1);
    }
    // Runs until the menu takes input again (at most seconds).
    void RunUntilUnblocked(double seconds = 8.0) {
        const double end = loop->Time().GameTime + seconds;
        while (loop->Time().GameTime < end && menu->InputBlocked())
            loop->RunFrame();
        ASSERT_FALSE(menu->InputBlocked());
    }
    UI::MainMenu::PlantItemUI* Row(const Progress::PlantData& kind) const {
        return menu->unlockNextFieldUI->GetPlantPanelTransform(kind);
    }

    MainMenuUI* menu = nullptr;
    const Progress::PlantData* wheat = nullptr;
    const Progress::PlantData* corn = nullptr;
    const Progress::PlantData* barley = nullptr;
    std::vector<const Progress::LevelData*> unlocked;
    int fled = 0;
    int giftsOpened = 0;
};

TEST_F(MainMenuUITest, ACollectionAddsTheMultipliedHarvestFliesAtMostTwentyIconsAndCountsTheRowUp) {
    Save("meadow", {{"wheat", 100}});
    BuildMenu();
    Core::PlantCounts earned;
    earned.Add(wheat, 30);
    earned.Add(barley, 12); // not asked for by the next field
    PlayMatch("meadow", earned, 5);
    EXPECT_TRUE(menu->InputBlocked());
    RunSeconds(0.6);
    EXPECT_TRUE(menu->AllocatingPlants());
    EXPECT_EQ(GameData::GetHarvestedPlantCount(*wheat), 100 + 150);
    EXPECT_EQ(GameData::GetHarvestedPlantCount(*barley), 60) << "saved, though it flies nowhere";
    RunUntilUnblocked();
    EXPECT_FALSE(menu->AllocatingPlants());
    EXPECT_EQ(fled, 20) << "20 icons at most, and only for the wheat row";
    ASSERT_NE(Row(*wheat), nullptr);
    EXPECT_EQ(Row(*wheat)->curCountText->GetText(), "250");
    EXPECT_EQ(Row(*barley), nullptr);
    EXPECT_TRUE(unlocked.empty());
    // The match's result is credited once: showing the menu again adds nothing.
    gm->StartGame();
    ASSERT_TRUE(RunUntil(GameState::GamePlay));
    gm->GameOverByTimeout();
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    gm->ShowMainMenu();
    RunUntilUnblocked();
    EXPECT_EQ(GameData::GetHarvestedPlantCount(*wheat), 250);
}

TEST_F(MainMenuUITest, AMatchThatCompletesTheRequirementsUnlocksTheNextFieldAndScrollsThereAsAGift) {
    Save("meadow", {{"wheat", 399}});
    BuildMenu();
    EXPECT_NE(menu->mainMenuLevels->LevelAt(2)->Gift(), nullptr) << "locked, with a skin to grant";
    Core::PlantCounts earned;
    earned.Add(wheat, 5);
    PlayMatch("meadow", earned);
    RunSeconds(1.0);
    EXPECT_EQ(GameData::LastOpenLevel(), "hills") << "unlocked as the plants are credited";
    EXPECT_TRUE(unlocked.empty()) << "announced once they have flown";
    RunUntilUnblocked();
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0]->LevelId(), "hills");
    UI::MainMenu::HarvesterUI& harvester = *menu->harvester;
    EXPECT_EQ(menu->mainMenuLevels->SelectedLevel(), 2);
    EXPECT_FALSE(menu->mainMenuLevels->IsMoving());
    const UI::MainMenu::MenuLevel& field = *menu->mainMenuLevels->LevelAt(2);
    EXPECT_EQ(field.Gift(), nullptr);
    EXPECT_TRUE(field.PlantShown());
    EXPECT_LT(field.PlantHeight(), field.maxScale) << "growing";
    EXPECT_EQ(&harvester.GetTransform().Parent()->Object(), &menu->mainMenuLevels->LevelAt(2)->Object());
    // The panel now asks for the third field's plants, counted from nothing (an unlock spends them).
    ASSERT_NE(Row(*corn), nullptr);
    EXPECT_EQ(Row(*wheat)->curCountText->GetText(), "0");
    EXPECT_EQ(Row(*wheat)->needCountText->GetText(), "/600");
    // The harvester came as a gift that has burst open.
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(field.PlantHeight(), field.maxScale) << "grown";
    EXPECT_EQ(giftsOpened, 1);
    EXPECT_FALSE(harvester.GiftShown());
}

TEST_F(MainMenuUITest, OnTheLastFieldAMatchAddsNothingAndNoBonusIsOffered) {
    Save("valley", {{"wheat", 10}});
    BuildMenu();
    EXPECT_FALSE(menu->unlockNextFieldUI->Object().ActiveSelf());
    EXPECT_TRUE(menu->Object().ActiveInHierarchy()) << "hiding the panel leaves the menu itself on";
    Core::PlantCounts earned;
    earned.Add(wheat, 50);
    PlayMatch("valley", earned);
    RunUntilUnblocked();
    EXPECT_EQ(GameData::GetHarvestedPlantCount(*wheat), 10);
    EXPECT_FALSE(menu->BonusOfferExists());
    EXPECT_EQ(fled, 0);
}

TEST_F(MainMenuUITest, TheBonusGoesToTheLeastAdvancedRequirementAndNeverToOneAtHalf) {
    BuildMenu();
    struct Case {
        const char* LastOpen;
        int Wheat, Corn;
        const Progress::PlantData* Kind; // none: no offer
        int Required;
    };
    const Case cases[] = {
        {"meadow", 0, 0, wheat, 400},    {"meadow", 199, 0, wheat, 400}, {"meadow", 200, 0, nullptr, 0},
        {"hills", 100, 100, wheat, 600}, {"hills", 400, 0, corn, 300},   {"hills", 600, 140, corn, 300},
        {"hills", 600, 150, nullptr, 0}, {"hills", 120, 60, wheat, 600}, // a tie: the first
        {"hills", 300, 150, nullptr, 0},
    };
    for (const Case& c : cases) {
        Save(c.LastOpen, {{"wheat", c.Wheat}, {"corn", c.Corn}});
        menu->GenerateBonusPlants();
        SCOPED_TRACE(std::string(c.LastOpen) + " wheat " + std::to_string(c.Wheat) + " corn " +
                     std::to_string(c.Corn));
        EXPECT_EQ(menu->BonusOfferExists(), c.Kind != nullptr);
        EXPECT_EQ(menu->BonusPlantType(), c.Kind);
        if (!c.Kind) continue;
        // A share of the requirement drawn from 15, 20 and 25 %, rounded up.
        const int n = menu->BonusPlantCount();
        EXPECT_TRUE(n == (c.Required * 15 + 99) / 100 || n == (c.Required * 20 + 99) / 100 ||
                    n == (c.Required * 25 + 99) / 100)
            << n;
    }
}

TEST_F(MainMenuUITest, PlayWithALockedFieldSelectedScrollsBackAndPlaysTheLastOpenField) {
    Save("meadow", {});
    BuildMenu();
    menu->mainMenuLevels->GotoLevel(2);
    RunSeconds(2.0);
    ASSERT_EQ(menu->mainMenuLevels->SelectedLevel(), 3);
    menu->OnPlayClick();
    EXPECT_EQ(menu->mainMenuLevels->SelectedLevel(), 1);
    ASSERT_TRUE(RunUntil(GameState::GamePrepare, 60));
    EXPECT_EQ(flow.Ingame->CurrentLevelId, "meadow");
}

TEST_F(MainMenuUITest, TheNameDropsCharactersOutsideTheRulesAndABlankNameKeepsTheSavedOne) {
    GameData::SetPlayerName("Ann");
    BuildMenu();
    Engine::InputField& field = *menu->nameInputField;
    EXPECT_EQ(field.GetText(), "Ann");
    field.Focus();
    field.Type("a玩", false, false);
    EXPECT_EQ(field.GetText(), "Anna") << "the character outside the rules goes at once";
    field.Type("", false, true);
    EXPECT_EQ(GameData::PlayerName(), "Anna");
    field.Focus();
    for (int i = 0; i < 4; ++i)
        field.Type("", true, false);
    EXPECT_EQ(field.GetText(), "");
    field.EndEdit();
    EXPECT_EQ(field.GetText(), "Anna");
    EXPECT_EQ(GameData::PlayerName(), "Anna");
}

TEST_F(MainMenuUITest, EscapeAsksBeforeQuittingAndASecondEscapeTakesTheQuestionBack) {
    BuildMenu();
    Engine::Input input;
    const auto escape = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.state = SDL_PRESSED;
        input.HandleEvent(e);
        loop->RunFrame();
        input.BeginFrame();
    };
    escape();
    EXPECT_TRUE(menu->QuitAsked());
    EXPECT_FALSE(loop->QuitRequested());
    escape();
    EXPECT_FALSE(menu->QuitAsked());
    escape();
    menu->AnswerQuit(true);
    EXPECT_TRUE(loop->QuitRequested());
}

} // namespace

TEST_F(MainMenuUITest, AnUnpackedGiftShowsItsGroupsBoostInTheSkinsColourUntilTheMenuMovesOn) {
    BuildMenu();
    Progress::SkinGroup boosted("ranger");
    boosted._hasBoost = true;
    boosted._boost = {"SkinBoost_Speed", 0.05f};
    Progress::SkinGroup plain("farmhand");
    Progress::SkinData skin("ranger_red");
    skin._color = {0.9f, 0.1f, 0.2f, 1.0f};
    const auto plate = [this] { return menu->_boostPlate; };
    const auto hidden = [&] {
        RunSeconds(0.6);
        return !plate().IsActive();
    };

    // A group with a boost shows it, filled and in the skin's colour, at full size once grown.
    Core::Hub::GiftOpen.Fire(&boosted, &skin);
    ASSERT_TRUE(plate().IsActive());
    EXPECT_EQ(plate()._percentageText->GetText(), "5%");
    EXPECT_EQ(plate()._setColorTo[0]->Color, skin._color);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(plate()._gameObject->GetTransform().LocalScale().x, 1.0f);

    // Each of these takes it away, and it stays away; a group without a boost hides it at once.
    struct Case {
        const char* What;
        std::function<void()> Then;
        bool AtOnce;
    };
    const Case cases[] = {
        {"scrolling", [] { Core::Hub::ScrollingToLevel.Fire(1); }, false},
        {"a match", [] { Core::Hub::GameplayEntered.Fire(GameState::GamePlay); }, false},
        {"the skin screen", [] { Core::Hub::SkinScreenOpened.Fire(); }, false},
        {"a group without boost", [&] { Core::Hub::GiftOpen.Fire(&plain, &skin); }, true},
        {"no group", [&] { Core::Hub::GiftOpen.Fire(nullptr, nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Core::Hub::GiftOpen.Fire(&boosted, &skin);
        RunSeconds(0.6);
        c.Then();
        EXPECT_EQ(plate().IsActive(), !c.AtOnce);
        EXPECT_TRUE(hidden());
    }

    // Hiding a hidden plate leaves it hidden.
    Core::Hub::GameplayEntered.Fire(GameState::GamePlay);
    EXPECT_FALSE(plate().IsActive());
}
