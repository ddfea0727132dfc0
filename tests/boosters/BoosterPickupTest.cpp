// Collecting booster pick-ups: a contact removes the pick-up once however many
// detectors touch it, the user's advert pick-ups wait while an offer is open,
// and an expired pick-up gets more time only while the user is near.
#include "PickupFixture.h"

#include "boosters/components/BoosterAdsUIActive.h"
#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "core/signals/Hub.h"
#include "engine/ecs/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BoosterTests {
namespace {

using Boosters::BoosterPickup;
using Boosters::Components::DurationData;

class BoosterPickupTest : public PickupFixture {
protected:
    void SetUp() override {
        PickupFixture::SetUp();
        subs.Add(
            Core::Hub::UpdateBoosterUI.Subscribe([this](const Boosters::BoosterUIData*) { ++userPickups; }));
        subs.Add(Core::Hub::BoosterPickedUpByPlayer.Subscribe([this] { ++pickedUpSignals; }));
        subs.Add(Core::Hub::AdsBoosterPickedUp.Subscribe(
            [this](Core::BoosterAdsPickupData d) { offered.push_back(d.BoosterPickup); }));
    }
    void TearDown() override {
        subs.Dispose();
        PickupFixture::TearDown();
    }
    // A user's and a rival's harvester standing still far from the pick-ups (their reels touch nothing).
    void Harvesters(glm::vec3 userAt = {-40, 0, -40}) {
        user = &Equipped(true, userAt);
        rival = &Equipped(false, {40, 0, -40});
        // Standing still: no speed at all.
        user->SetSpeedMultiplier(0.0f);
        rival->SetSpeedMultiplier(0.0f);
        Frames(1);
    }

    Harvesters::HarvesterMachine* user = nullptr;
    Harvesters::HarvesterMachine* rival = nullptr;
    int userPickups = 0, pickedUpSignals = 0;
    std::vector<BoosterPickup*> offered;
    Rx::CompositeDisposable subs;
};

TEST_F(BoosterPickupTest, APickupTouchedTwiceInAFrameIsCollectedOnceAndLeavesTheField) {
    struct Case {
        const char* Name;
        // Contacts of the user's detectors with a pick-up at the origin.
        std::initializer_list<std::pair<glm::vec2, glm::vec2>> Boxes;
        std::initializer_list<std::pair<glm::vec2, float>> Circles;
    };
    const Case cases[] = {
        {"two boxes of one detector", {{{1, 0}, {2, 2}}, {{-1, 0}, {2, 2}}}, {}},
        {"a box and a companion's circle", {{{0, 1}, {2, 2}}}, {{{1.5f, 0}, 1.0f}}},
    };
    Harvesters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        userPickups = pickedUpSignals = 0;
        BoosterPickup& p = Place("speed", {0, 0});
        Frames(1); // the pick-up's values arrive
        const ECS::Entity touch = Collector(user->Entity(), c.Boxes, c.Circles);
        Frames(1);
        EXPECT_EQ(pickups->LastHits().size(), 2u) << "both contacts were seen";
        EXPECT_TRUE(p.PickedUp());
        EXPECT_EQ(userPickups, 1) << "handed to tracking once";
        EXPECT_EQ(pickedUpSignals, 1);
        Frames(1);
        EXPECT_TRUE(pickups->LastHits().empty()) << "its entity is gone the next frame";
        EXPECT_TRUE(Reactions(*user).HasBoosterAttached(Kind("speed")));
        // Shrunk, it goes back to its pool by itself.
        Seconds(0.5f);
        EXPECT_FALSE(p.IsCommissioned);
        em().DestroyEntity(touch);
        Reactions(*user).RemoveAllBoosters();
    }
}

TEST_F(BoosterPickupTest, TheUsersAdvertPickupWaitsOnTheFieldWhileAnOfferIsOpen) {
    struct Case {
        const char* Name;
        bool AdsBased;
        bool ByUser;
        bool OfferOpen;
        bool Collected;
    };
    const Case cases[] = {
        {"advert pick-up, user, offer open", true, true, true, false},
        {"advert pick-up, user, no offer", true, true, false, true},
        {"advert pick-up, rival, offer open", true, false, true, true},
        {"plain pick-up, user, offer open", false, true, true, true},
    };
    Harvesters();
    glm::vec2 at{0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        offered.clear();
        at.x += 10.0f;
        const ECS::Entity offer = em().CreateEntity();
        if (c.OfferOpen) em().AddComponent<Boosters::Components::BoosterAdsUIActive>(offer);
        BoosterPickup& p = Place("freeze", at, c.AdsBased);
        Frames(1);
        const ECS::Entity touch = Collector((c.ByUser ? user : rival)->Entity(), {{at, {2, 2}}});
        Frames(1);
        EXPECT_EQ(p.PickedUp(), c.Collected);
        EXPECT_EQ(offered.size(), c.AdsBased && c.ByUser && c.Collected ? 1u : 0u)
            << "an offer was asked for";
        // The offer closed, the waiting pick-up is taken at the next touch.
        em().DestroyEntity(offer);
        Frames(1);
        EXPECT_TRUE(p.PickedUp());
        em().DestroyEntity(touch);
    }
}

TEST_F(BoosterPickupTest, TheSecondAdvertPickupTheUserTouchesInOneFrameWaitsForTheFirstsOffer) {
    Harvesters();
    BoosterPickup& first = Place("saw", {0, 0}, true);
    BoosterPickup& second = Place("saw", {0, 3}, true);
    Frames(1);
    Collector(user->Entity(), {{{0, 1.5f}, {2, 6}}});
    Frames(1);
    EXPECT_EQ(first.PickedUp() + second.PickedUp(), 1);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(offered[0] == &first || offered[0] == &second);
}

TEST_F(BoosterPickupTest, AnExpiredPickupNearTheUserGetsMoreTimeAndOneFartherAwayExpires) {
    struct Case {
        float Distance;
        bool Prolonged;
    };
    const Case cases[] = {{19.0f, true}, {21.0f, false}};
    pickups->SetProlongationSettings(3.0f, 20.0f);
    Harvesters({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Distance);
        // To the side of the user's harvester, out of its reel's way.
        BoosterPickup& p = Place("speed", {-c.Distance, 0}, false, 0.05f);
        Seconds(0.1f);
        EXPECT_EQ(OnField(p), c.Prolonged);
        if (c.Prolonged) {
            const ECS::Entity e = p._entityContainer->Entity;
            EXPECT_FALSE(em().HasComponent<Boosters::Components::Expired_Tag>(e));
            ASSERT_TRUE(em().HasComponent<DurationData>(e));
            EXPECT_GT(em().GetComponentData<DurationData>(e).Value, 2.8f);
            // The user still near: prolonged again when the extra time runs out; gone once the user leaves.
            Seconds(3.2f);
            EXPECT_TRUE(OnField(p));
            user->MachineTransform().SetPosition({30, 0, 0});
            user->SyncPosition();
            Seconds(3.2f);
            EXPECT_FALSE(OnField(p));
            user->MachineTransform().SetPosition({0, 0, 0});
            user->SyncPosition();
        }
    }
}

TEST_F(BoosterPickupTest, WithoutAUsersHarvesterAnExpiredPickupAlwaysExpires) {
    pickups->SetProlongationSettings(3.0f, 20.0f);
    BoosterPickup& p = Place("speed", {0, 0}, false, 0.05f);
    Seconds(0.1f);
    EXPECT_FALSE(OnField(p));
}

} // namespace
} // namespace BoosterTests
