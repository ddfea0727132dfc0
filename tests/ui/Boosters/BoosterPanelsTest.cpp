// The HUD's booster panels over a running world with the shipped boosters:
// icons take slots in arrival order, drain with their booster and close up once
// an ended one has shrunk away; a refresh keeps its slot; permanent and
// hindering boosters never show; an advert offer card gives the booster with
// its bonus only for its own watched advert, closes on every other way out,
// blocks further advert pick-ups while open and moves up for the banner; game
// over ends both; and the whole HUD with icons and a card is one draw call.
#include "boosters/BoosterFixture.h"

#include "boosters/BoosterPickupDesign.h"
#include "boosters/components/BoosterAdsUIActive.h"
#include "core/signals/GameOverData.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/HouseAdService.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDump.h"
#include "monetization/AdsController.h"
#include "progress/CultureManager.h"
#include "progress/Locale.h"
#include "progress/LocalizationLoader.h"
#include "support/StrictLog.h"
#include "ui/Boosters/BoosterAdsPanel.h"
#include "ui/Boosters/BoosterAdsPanelItem.h"
#include "ui/Boosters/BoosterHudPanels.h"
#include "ui/Boosters/BoosterPanel.h"
#include "ui/Boosters/BoosterPanelItem.h"
#include "ui/UIBuild.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Boosters::BoosterId;
using Harvesters::HarvesterMachine;
using UI::BoosterHudPanels;

class BoosterPanelsTest : public BoosterTests::BoosterFixture {
protected:
    void SetUp() override {
        Monetization::AdsController::ResetForTests();
        BoosterFixture::SetUp();
        pickupDesign = Boosters::BoosterPickupDesign::Load(TestSupport::AssetsDir(), content->Catalogue());
    }
    void TearDown() override {
        BoosterFixture::TearDown();
        house.reset();
        Monetization::AdsController::ResetForTests();
        Progress::LocalizationLoader::SetResourceRoot({});
        Progress::CultureManager::Reset();
    }

    // The panels on a canvas of their own (drawn with font when given), the user's harvester spawned
    // and a match started.
    void Build(Engine::FontAtlas* font = nullptr, int iconSelection = 0) {
        // The shipped English texts.
        Progress::LocalizationLoader::SetResourceRoot(TestSupport::AssetsDir());
        Progress::CultureManager::Reset();
        Progress::CultureManager::SetCurrentCulture("en-US");
        scene->CreateObject("Locale").AddComponent<Progress::Locale>();
        Progress::LocalizationLoader::ReloadResources();
        Engine::SceneObject& canvasObject = scene->CreateObject("UICanvas");
        canvasObject.SetActive(false);
        canvas = &canvasObject.AddComponent<Engine::Canvas>();
        canvas->SetFont(font);
        canvas->SetScreenSize({540, 960});
        Engine::RectTransform& hud = UI::UIBuild::Stretched(*scene, canvasObject, "GamePlayHUD");
        Engine::SceneObject& behaviours = scene->CreateObject("Behaviours");
        behaviours.SetActive(false);
        panels = BoosterHudPanels::Build(*scene, hud.Object(), behaviours,
                                         {&content->Catalogue(), &pickupDesign, iconSelection});
        canvasObject.SetActive(true);
        behaviours.SetActive(true);
        user = &Equipped(true);
        Frames(1);
        Core::Hub::PlayerSpawned.OnNext(user->Entity());
        Core::Hub::GameStarted.Fire();
    }
    // Adverts from a house service doing outcome; a second of frames loads them.
    void Adverts(Engine::AdOutcome outcome) {
        // A controller of its own for each outcome.
        if (adsObject) scene->DestroyImmediate(*adsObject);
        Engine::HouseAdSettings settings;
        settings.Outcome = outcome;
        house = std::make_unique<Engine::HouseAdService>(settings);
        Engine::SceneObject& ads = scene->CreateObject("Ads");
        adsObject = &ads;
        ads.SetActive(false);
        ads.AddComponent<Monetization::AdsController>().Configure(
            *house, network,
            {"c0ffee0000000001", "c0ffee0000000002", "c0ffee0000000003", std::string(86, 'k')}, nullptr);
        ads.SetActive(true);
        Seconds(1.0f);
    }

    void UserPicksUp(const std::string& id) {
        tracking->ProcessPickupFor(user->Entity(), nullptr, PickupOf(id), true);
    }
    UI::BoosterPanelItem& Item(const std::string& id) const {
        UI::BoosterPanelItem* item = panels.Icons->ItemFor(BoosterId(id));
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    // The icon's ring as the interface shows it now, or nullopt when the icon is not drawn.
    std::optional<float> Ring(const std::string& id) const {
        if (!Engine::FindVisibleWidget(*scene, "GamePlayHUD/BoosterPanel/" + id + "/Badge/Icon"))
            return std::nullopt;
        const auto ring = Engine::FindVisibleWidget(*scene, "GamePlayHUD/BoosterPanel/" + id + "/Badge/Time");
        return ring && ring->Fill ? *ring->Fill : 0.0f;
    }
    glm::vec2 Slot(int i) const { return {0.0f, -BoosterHudPanels::SlotStep * static_cast<float>(i)}; }
    glm::vec2 PlaceOf(const std::string& id) const { return Item(id).Transform()->AnchoredPosition; }
    float Left(const std::string& id) { return Reactions(*user).AttachedBooster(Kind(id))->DurationLeft(); }
    std::vector<BoosterId> Order(std::initializer_list<const char*> ids) const {
        std::vector<BoosterId> out;
        for (const char* id : ids)
            out.emplace_back(id);
        return out;
    }
    // The panel's entity carries the tag (the pick-up system reads it).
    bool OfferTagged() {
        return em().CreateEntityQuery(
                       {ECS::ComponentType::ReadOnly<Boosters::Components::BoosterAdsUIActive>()})
                   .CalculateEntityCount() > 0;
    }

    TestSupport::StrictLog strict;
    Boosters::BoosterPickupDesign pickupDesign;
    Engine::Canvas* canvas = nullptr;
    BoosterHudPanels panels;
    HarvesterMachine* user = nullptr;
    Engine::FixedNetworkReachability network{true};
    std::unique_ptr<Engine::HouseAdService> house;
    Engine::SceneObject* adsObject = nullptr;
};

TEST_F(BoosterPanelsTest, IconsTakeSlotsInArrivalOrderDrainAndCloseUpOnceTheEndedOneHasShrunk) {
    Build();
    EXPECT_FALSE(Ring("speed")) << "nothing shows before a booster";
    UserPicksUp("speed");
    Frames(2);
    ASSERT_TRUE(Ring("speed"));
    EXPECT_NEAR(*Ring("speed"), 1.0f, 0.01f) << "a full ring";
    EXPECT_EQ(PlaceOf("speed"), Slot(0));
    Seconds(1.0f);
    UserPicksUp("saw");
    Frames(2);
    EXPECT_EQ(panels.Icons->OrderedItems(), Order({"speed", "saw"}));
    EXPECT_EQ(PlaceOf("saw"), Slot(1)) << "the next free slot";
    Seconds(2.0f);
    // Each ring shows its own booster's time left.
    EXPECT_NEAR(*Ring("speed"), Left("speed") / Kind("speed").GetDuration(false), 1e-4f);
    EXPECT_NEAR(*Ring("saw"), Left("saw") / Kind("saw").GetDuration(false), 1e-4f);
    EXPECT_LT(*Ring("speed"), *Ring("saw"));

    // The speed ends first: its icon shrinks away, and the saw keeps slot 1 until it has.
    while (Reactions(*user).HasBoosterAttached(Kind("speed")))
        Frames(1);
    Frames(1);
    EXPECT_TRUE(Item("speed").PerformingScaleAnimation());
    EXPECT_TRUE(Ring("speed")) << "shrinking, still drawn";
    EXPECT_EQ(*Ring("speed"), 0.0f) << "its ring is gone at once";
    EXPECT_EQ(PlaceOf("saw"), Slot(1));
    Seconds(0.3f);
    EXPECT_FALSE(Ring("speed"));
    EXPECT_EQ(panels.Icons->OrderedItems(), Order({"saw"}));
    EXPECT_EQ(PlaceOf("saw"), Slot(0)) << "closed up towards slot 0";
    // The next booster goes behind it.
    UserPicksUp("mega_reel");
    Frames(2);
    EXPECT_EQ(PlaceOf("mega_reel"), Slot(1));
}

TEST_F(BoosterPanelsTest, ABoosterTakenAgainKeepsItsSlotAndRefillsItsRing) {
    Build();
    UserPicksUp("speed");
    Frames(1);
    UserPicksUp("saw");
    Frames(2);
    Seconds(3.0f);
    ASSERT_LT(*Ring("speed"), 0.6f);
    UserPicksUp("speed");
    Frames(2);
    EXPECT_EQ(panels.Icons->OrderedItems(), Order({"speed", "saw"}));
    EXPECT_EQ(PlaceOf("speed"), Slot(0));
    EXPECT_GT(*Ring("speed"), 0.99f);
}

TEST_F(BoosterPanelsTest, OnlyTimedBoostersThatHelpTheUserShow) {
    struct Case {
        const char* Name;
        // Gives the user (or a rival, through it) a booster of id.
        std::function<void(HarvesterMachine& rival)> Give;
        const char* Id;
        bool Shown;
    };
    const Case cases[] = {
        {"a permanent booster", [this](HarvesterMachine&) { UserPicksUp("truck_multiplier"); },
         "truck_multiplier", false},
        {"a rival's freeze on the user",
         [this](HarvesterMachine& rival) { ASSERT_TRUE(Activate(rival, "freeze")); }, "freeze", false},
        {"the user's own freeze", [this](HarvesterMachine&) { UserPicksUp("freeze"); }, "freeze", true},
    };
    Build();
    HarvesterMachine& rival = Equipped(false, {40.0f, 0.0f, 0.0f});
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Give(rival);
        Frames(2);
        ASSERT_TRUE(Reactions(*user).HasBoosterAttached(Kind(c.Id)));
        bool everShown = false;
        for (int i = 0; i < 30; ++i, Frames(1))
            everShown = everShown || Ring(c.Id).has_value();
        EXPECT_EQ(everShown, c.Shown);
        EXPECT_EQ(panels.Icons->OrderedItems().size(), c.Shown ? 1u : 0u) << "no slot is kept for it";
        Reactions(*user).RemoveAllBoosters();
        Seconds(0.5f);
    }
}

TEST_F(BoosterPanelsTest, AnOfferGivesTheBoosterWithItsBonusOnlyForItsOwnWatchedAdvert) {
    struct Case {
        Engine::AdOutcome Outcome;
        bool Given;
    };
    for (const Case c :
         {Case{Engine::AdOutcome::Fill, true}, Case{Engine::AdOutcome::Click, true},
          Case{Engine::AdOutcome::CloseEarly, false}, Case{Engine::AdOutcome::FailDisplay, false},
          Case{Engine::AdOutcome::NoFill, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Outcome));
        if (!user) Build();
        Reactions(*user).RemoveAllBoosters();
        Reactions(*user).ClearActivations();
        Adverts(c.Outcome);
        // Another screen's advert outcome is not this card's.
        panels.Offers->OpenSuggestion(Kind("saw"));
        UI::BoosterAdsPanelItem* card = panels.Offers->ActiveItem();
        ASSERT_NE(card, nullptr);
        Core::Hub::AdsRewardedVideoWatched.Fire(std::string("watched"));
        Core::Hub::AdsRewardedVideoCancelled.Fire();
        Frames(2);
        EXPECT_TRUE(card->IsActive());
        EXPECT_TRUE(OfferTagged());
        const auto get = Engine::FindVisibleWidget(*scene, "GamePlayHUD/BoosterAdsPanel/Card0/Face/Get");
        ASSERT_TRUE(get);
        EXPECT_EQ(get->Interactable, c.Outcome != Engine::AdOutcome::NoFill) << "no advert ready, no button";

        // A request that still reaches the service without an advert is answered as a cancellation.
        card->RequestRewardedAds();
        Seconds(8.0f);
        EXPECT_FALSE(card->IsActive());
        EXPECT_EQ(panels.Offers->ActiveItem(), nullptr);
        EXPECT_FALSE(OfferTagged());
        Boosters::BoosterLogicBase* saw = Reactions(*user).AttachedBooster(Kind("saw"));
        ASSERT_EQ(saw != nullptr, c.Given);
        if (saw) {
            EXPECT_TRUE(saw->HasAdsBonus()) << "with its advert bonus";
            EXPECT_EQ(Reactions(*user).Activations().size(), 1u) << "a click and the reward give one booster";
        }
        EXPECT_FALSE(Engine::FindVisibleWidget(*scene, "GamePlayHUD/BoosterAdsPanel/Card0/Face/Name"))
            << "the card has gone back";
    }
}

TEST_F(BoosterPanelsTest, AnOfferNobodyTakesClosesAfterItsOpenTimeAndADeadUserCannotAsk) {
    Build();
    Adverts(Engine::AdOutcome::Fill);
    panels.Offers->OpenSuggestion(Kind("speed"));
    UI::BoosterAdsPanelItem* card = panels.Offers->ActiveItem();
    ASSERT_NE(card, nullptr);
    const auto text = [&](const char* part) {
        const auto w =
            Engine::FindVisibleWidget(*scene, std::string("GamePlayHUD/BoosterAdsPanel/Card0/Face/") + part);
        return w ? w->Text : std::string("(hidden)");
    };
    Frames(1);
    EXPECT_EQ(text("Name"), "Speed");
    EXPECT_EQ(text("Bonus"), "Fast for longer");
    // The bar starts full and falls to the time left: from 0.633 of the bar down to 0 over 21 s.
    Seconds(10.5f);
    const auto bar = Engine::FindVisibleWidget(*scene, "GamePlayHUD/BoosterAdsPanel/Card0/Face/Time/Fill");
    ASSERT_TRUE(bar && bar->Fill);
    EXPECT_NEAR(*bar->Fill, 0.633f * 0.5f, 0.01f);

    // Dead: the button does nothing.
    user->KillByEnemy();
    Frames(2);
    card->RequestRewardedAds();
    EXPECT_FALSE(card->RewardedAdsRequested());
    Seconds(11.0f);
    EXPECT_FALSE(card->IsActive());
    EXPECT_FALSE(card->IsCommissioned()) << "back in the pool once it has shrunk away";
    EXPECT_EQ(text("Name"), "(hidden)");
    EXPECT_FALSE(Reactions(*user).HasBoosterAttached(Kind("speed")));
}

TEST_F(BoosterPanelsTest, AdvertPickUpsWaitOnTheFieldWhileACardIsOpenAndABannerMovesTheCardsUp) {
    Build();
    Engine::RectTransform& cards = *panels.Offers->_content;
    panels.Offers->OpenSuggestion(Kind("saw"));
    UI::BoosterAdsPanelItem* first = panels.Offers->ActiveItem();
    Frames(1);
    EXPECT_TRUE(OfferTagged()) << "the pick-up system leaves the next advert pick-ups on the field";
    EXPECT_EQ(cards.AnchoredPosition, glm::vec2(0.0f, BoosterHudPanels::CardsNoBanner));
    Core::Hub::AdsBannerLoaded.OnNext(Rx::Unit{});
    EXPECT_EQ(cards.AnchoredPosition, glm::vec2(0.0f, BoosterHudPanels::CardsNoBanner))
        << "from the next frame";
    Frames(1);
    EXPECT_EQ(cards.AnchoredPosition, glm::vec2(0.0f, BoosterHudPanels::CardsWithBanner));
    // Closed by its button: the tag goes with it, and a new card is the pool's same one.
    first->_closeBtn->OnClick.OnNext(Rx::Unit{});
    Frames(1);
    EXPECT_FALSE(OfferTagged());
    Seconds(0.5f);
    panels.Offers->OpenSuggestion(Kind("freeze"));
    EXPECT_EQ(panels.Offers->ActiveItem(), first);
    EXPECT_EQ(panels.Offers->Pool().size(), 2u) << "the prewarmed cards do";
}

TEST_F(BoosterPanelsTest, GameOverClosesEveryCardHidesEveryIconAndStopsBothPanels) {
    Build();
    UserPicksUp("saw");
    Frames(2);
    panels.Offers->OpenSuggestion(Kind("speed"));
    Frames(1);
    ASSERT_TRUE(Ring("saw"));
    Core::Hub::GameOver.Fire(Core::GameOverData{Core::GameOverReason::Timeout});
    Seconds(0.5f);
    EXPECT_FALSE(panels.Icons->IsUpdating());
    EXPECT_FALSE(panels.Offers->IsUpdating());
    EXPECT_FALSE(Ring("saw"));
    EXPECT_EQ(panels.Offers->ActiveItem(), nullptr);
    EXPECT_TRUE(panels.Offers->Items().empty());
    EXPECT_FALSE(OfferTagged());
    Core::Hub::Cleanup.OnNext(Rx::Unit{});
    EXPECT_TRUE(panels.Icons->OrderedItems().empty());
}

TEST_F(BoosterPanelsTest, TheHudWithIconsAndACardDrawsInOneCallFromTheTextAtlas) {
    Engine::FontAtlas font(Engine::FontAtlas::DefaultFontFiles());
    const int icons = font.AddSelection(Engine::FontAtlas::DefaultIconFontFile());
    Build(&font, icons);
    UserPicksUp("saw");
    UserPicksUp("speed");
    Frames(2);
    panels.Offers->OpenSuggestion(Kind("mega_reel"));
    Seconds(0.5f);
    ASSERT_TRUE(Ring("saw") && Ring("speed"));
    const Engine::UIMesh& mesh = canvas->Build();
    int drawCalls = 0;
    for (const Engine::UIBatch& b : mesh.Batches())
        if (b.IndexCount > 0) ++drawCalls;
    EXPECT_EQ(drawCalls, 1);
    // Every text of both panels fits its widget, in the longest of the cultures too.
    Progress::CultureManager::SetCurrentCulture("ru-RU");
    Progress::LocalizationLoader::ReloadResources();
    int texts = 0;
    for (const Engine::DumpedWidget& w : Engine::VisibleWidgets(*scene)) {
        if (w.Kind != "text") continue;
        ++texts;
        ASSERT_TRUE(w.Content) << w.Path;
        EXPECT_LE(w.Content->x, w.Rect.Size.x + 0.5f) << w.Path << " " << w.Text;
        EXPECT_LE(w.Content->y, w.Rect.Size.y + 0.5f) << w.Path << " " << w.Text;
    }
    EXPECT_EQ(texts, 2 + 6) << "two icons; the card's icon, advert sign, name, bonus, caption and cross";
    EXPECT_EQ(Engine::FindVisibleWidget(*scene, "GamePlayHUD/BoosterAdsPanel/Card0/Face/Name")->Text,
              "Мега-жатка");
    // The icons are the icon font's glyphs, not the text faces' stand-ins for them.
    const char32_t cog = pickupDesign.FindIcon(Kind("saw").UIIcon())->Glyph;
    const auto& placed = Item("saw")._icon->LastLayout().Glyphs();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].Uv, font.GetGlyph(cog, icons).Uv);
    EXPECT_NE(placed[0].Uv, font.GetGlyph(cog).Uv);
}

} // namespace
