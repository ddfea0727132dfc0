// The interface as built for the game: the HUD with every plate and label in
// use, booster icons and an offer card draws in a handful of calls, and the splash cover goes a moment after
// start-up.
#include "ui/GameScreens.h"
#include "ui/Boosters/BoosterAdsPanel.h"
#include "ui/Boosters/BoosterHudPanels.h"
#include "ui/Boosters/BoosterPanel.h"
#include "ui/Boosters/BoosterPanelItem.h"
#include "ui/OSDManager.h"
#include "ui/PlayerOSDUI.h"
#include "ui/RankPlateUI.h"
#include "ui/RankerManager.h"
#include "ui/UIManager.h"
#include "ui/WaitingScreen.h"

#include "boosters/BoosterContent.h"
#include "boosters/BoosterDataList.h"
#include "boosters/BoosterPickupDesign.h"
#include "core/CoreSystems.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDump.h"
#include "support/AssetsDir.h"
#include "world/WorldFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

using Engine::SceneObject;

// The update dispatch lives in the entity world: the fixture brings one.
class GameScreensTest : public WorldTests::WorldFixture {
protected:
    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        Core::RegisterCoreSystems(registry);
    }
    void SetUp() override {
        UI::UIManager::ResetForTests();
        UI::OSDManager::ResetForTests();
        Core::Hub::ResetForTests();
        WorldFixture::SetUp();
    }
    void TearDown() override {
        // The scene is destroyed while the entity world, the statics and the font still exist, so
        // its components can shut down against live objects.
        scene.reset();
        WorldFixture::TearDown();
        UI::UIManager::ResetForTests();
        UI::OSDManager::ResetForTests();
        Core::Hub::ResetForTests();
    }
    // The screens get a pointer to this atlas. As a member it outlives the scene, which TearDown
    // drops first.
    Engine::FontAtlas font{Engine::FontAtlas::DefaultFontFiles()};
};

// Fills the HUD by hand instead of playing a match, then counts the batches of the mesh the canvas
// builds.
TEST_F(GameScreensTest, TheFullHudDrawsInOneBatchPerTextureAndClip) {
    // With the booster panels: two icons and an offer card, glyphs of the icon font.
    const int icons = font.AddSelection(Engine::FontAtlas::DefaultIconFontFile());
    // boosters, design and panels are locals, gone before TearDown runs, while the interface holds
    // pointers into them. That is why the scene is dropped at the end of the test body.
    const auto boosters = Boosters::BoosterContent::Load(TestSupport::AssetsDir(), {});
    const auto design = Boosters::BoosterPickupDesign::Load(TestSupport::AssetsDir(), boosters->Catalogue());
    const UI::BoosterPanelsContent panels{&boosters->Catalogue(), &design, icons};
    UI::GameScreens screens = UI::GameScreens::Build(*scene, &font, nullptr, nullptr, &panels);
    loop->RunFrame();
    screens.Manager->GamePlayHUDShow();
    // No booster is running in the world: each icon is forced on and its ring set to half.
    for (const char* id : {"saw", "speed"}) {
        UI::BoosterPanelItem* item = screens.BoosterIcons->ItemFor(Boosters::BoosterId(id));
        ASSERT_NE(item, nullptr);
        item->ForceToActiveState(true);
        item->SetProgressBar(0.5f);
    }
    // Find gives a pointer that is dereferenced unchecked, so the id has to be in the shipped
    // catalogue.
    screens.BoosterOffers->OpenSuggestion(*boosters->Catalogue().Find(Boosters::BoosterId("freeze")));
    // Eight plates and eight floating labels, all shown.
    int place = 0;
    for (UI::RankPlateUI* plate : screens.Ranker->_plates) {
        plate->SetActive(true);
        plate->SetName("Harvester " + std::to_string(place));
        plate->UpdateScore(12.5);
        // The increment comes between the name and the position: the first plate is "Harvester 0"
        // at place 1 and y = -70, the eighth "Harvester 7" at place 8 and y = -560.
        plate->SetPlace(++place);
        plate->SetPosition({0.0f, -70.0f * static_cast<float>(place)});
    }
    int labels = 0;
    for (std::size_t i = 0; i < screens.Labels->m_Root->ChildCount(); ++i) {
        SceneObject& holder = screens.Labels->m_Root->Child(i);
        auto* label = holder.GetComponent<UI::PlayerOSDUI>();
        ASSERT_NE(label, nullptr);
        // Both the holder and the label's own root are switched on, as either one left inactive
        // would hide the text.
        holder.SetActive(true);
        label->m_Root->Object().SetActive(true);
        label->m_Root->AnchoredPosition = {0.0f, 100.0f * static_cast<float>(i)};
        label->m_PlayerNameText->SetText("Label " + std::to_string(i));
        ++labels;
    }
    ASSERT_EQ(labels, 8) << "the labels the manager made ready";

    std::size_t texts = 0;
    for (const Engine::DumpedWidget& w : Engine::VisibleWidgets(*scene))
        if (w.Kind == "text") ++texts;
    // The sum is 24 + 8 + 2 = 34. It is a lower bound because the booster icons and the offer card
    // add texts of their own.
    EXPECT_GE(texts, 8u * 3 + 8u + 2u) << "plates (place, name, share), labels and the clock are drawn";

    const Engine::UIMesh& mesh = screens.Canvas->Build();
    // Batches without indices draw nothing and are left out of the count.
    int drawCalls = 0;
    for (const Engine::UIBatch& b : mesh.Batches())
        if (b.IndexCount > 0) ++drawCalls;
    std::cout << "HUD with 8 plates, 8 labels, 2 booster icons and an offer: " << drawCalls
              << " draw call(s), " << mesh.Vertices().size() << " vertices\n";
    // Guards against an empty mesh, which would pass the upper limit with 0 calls.
    EXPECT_GE(drawCalls, 1);
    EXPECT_LE(drawCalls, 10);
    // The interface goes before the booster content it shows.
    scene.reset();
}

TEST_F(GameScreensTest, TheSplashCoverStaysAMomentAfterStartUpThenGoes) {
    UI::GameScreens::Build(*scene, &font, nullptr);
    // Looks the widget up afresh on each call, so it reports the state after the latest frame.
    auto splashShown = [&] { return Engine::FindVisibleWidget(*scene, "Splash").has_value(); };
    loop->RunFrame();
    EXPECT_TRUE(splashShown());
    // A platform still showing its own splash keeps the cover up however long it takes.
    loop->App().SplashFinished = false;
    // At 60 frames a second this is a full second, well past the 0.35 s delay, so the cover is
    // held by the flag and not by the timer.
    for (int i = 0; i < 60; ++i)
        loop->RunFrame();
    EXPECT_TRUE(splashShown());
    loop->App().SplashFinished = true;
    // The delay counts from the platform's finish, not from start-up: 18 frames make 0.3 s and the
    // cover is still up, and 6 more make 0.4 s, past the limit.
    for (int i = 0; i < 18; ++i) // 0.3 s
        loop->RunFrame();
    EXPECT_TRUE(splashShown());
    for (int i = 0; i < 6; ++i) // past 0.35 s
        loop->RunFrame();
    EXPECT_FALSE(splashShown());
}

} // namespace

namespace {

TEST_F(GameScreensTest, TheWaitingOverlayStretchesOneColumnAtATimeWhileShown) {
    UI::GameScreens screens = UI::GameScreens::Build(*scene, &font, nullptr);
    loop->RunFrame();
    auto* waiting = dynamic_cast<UI::WaitingScreen*>(screens.Manager->waitingScreen);
    ASSERT_NE(waiting, nullptr);
    auto stretched = [&] {
        int n = 0;
        // A column at rest has a scale of 1; the extra 0.001 keeps rounding from counting as a
        // stretch.
        for (Engine::RectTransform* column : waiting->columnList)
            if (column->GetTransform().LocalScale().y > 1.001f) ++n;
        return n;
    };
    UI::UIManager::ShowWaitingScreen();
    EXPECT_EQ(UI::UIManager::VisibleScreenNames().front(), "WaitingScreen");
    for (int i = 0; i < 45; ++i) // 0.75 s: before the first step
        loop->RunFrame();
    EXPECT_EQ(stretched(), 0);
    // The frames add up to 45 + 30 = 75, or 1.25 s since showing. The first stretch starts at 1 s,
    // so exactly one column is above rest; a count of 2 would mean that columns overlap.
    for (int i = 0; i < 30; ++i) // 1.25 s: a quarter second into the first stretch
        loop->RunFrame();
    EXPECT_EQ(stretched(), 1);
    UI::UIManager::HideWaitingScreen();
    EXPECT_FALSE(waiting->IsActive());
    EXPECT_EQ(stretched(), 0) << "hiding puts the columns back at rest";
    // Two seconds is twice the wait before the first stretch, so a routine still running would
    // have moved a column by now.
    for (int i = 0; i < 120; ++i)
        loop->RunFrame();
    EXPECT_EQ(stretched(), 0) << "and stops the routine";
}

} // namespace
