/*
 * Drives the spawner through whole matches: firing GameplayEntered places the user and the rivals
 * on the field's spots and fills the static roster, and ResetGameplayData empties it again. The
 * fixture wires a spawner, a rival manager and a name list on one object, and each test supplies
 * its own field with MakeField before entering gameplay. The roster and the player name are
 * static, so they are reset around each test. Between those two signals the tests check spot
 * choice, the fence, respawning, player indices and pooling.
 */
#include "harvesters/HarvesterSpawner.h"
#include "core/signals/Hub.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "field/FieldContent.h"
#include "field/FieldLayout.h"
#include "field/PlayField.h"
#include "harvesters/AIPlayersManager.h"
#include "harvesters/PlayerNames.h"
#include "progress/GameData.h"
#include "support/HarvesterTestWorld.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Harvesters::HarvesterMachine;
using Harvesters::HarvesterSpawner;

// Registered as a template in SetUp and handed to the rival manager as its prefab, so both places
// must use the same text.
constexpr const char* RivalTemplate = "TestRival";

// A field of spawn spots on a line, 10 units apart, the user's harvester, a
// pool of bare rivals and the spawner, wired the way the game scene wires them.
class HarvesterSpawnerTest : public TestSupport::HarvesterTestWorld {
protected:
    // The order matters: static state is reset first, the rival template is registered before the
    // manager can ask for it, and the managers wake last.
    void SetUp() override {
        HarvesterTestWorld::SetUp();
        HarvesterSpawner::ResetForTests();
        Progress::GameData::SetPlayerName("Me");
        scene->Templates().Register(
            RivalTemplate,
            [this](Engine::Scene&, const nlohmann::json&, Engine::SceneObject*) -> Engine::SceneObject& {
                // The registry wants the object rather than the machine, and the settings stay at
                // what MakeHarvester gives by default.
                return MakeHarvester("rival").Object();
            });
        user = &MakeHarvester("user", true, true, [](Harvesters::HarvesterMachineSettings& s) {
            s.DefaultLook.Id = "user_look";
        });
        // Until the match starts the user waits far above the field.
        user->MachineTransform().SetPosition({0.0f, 100.0f, 0.0f});
        // Ten names for at most five rivals leave spares, which the respawn test needs to see a
        // rival get a different name.
        names = Harvesters::PlayerNames({"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10"});

        Engine::SceneObject& managers = scene->CreateObject("Managers");
        // Kept inactive while the fields are filled in, so the components do not wake before their
        // machine, manager and names are set.
        managers.SetActive(false);
        ai = &managers.AddComponent<Harvesters::AIPlayersManager>();
        ai->_prefab = RivalTemplate;
        spawner = &managers.AddComponent<HarvesterSpawner>();
        spawner->_playerMachine = user;
        spawner->_aiManager = ai;
        spawner->_playerNames = &names;
        managers.SetActive(true);
    }
    void TearDown() override {
        HarvesterSpawner::ResetForTests();
        Progress::GameData::ResetForTests();
        HarvesterTestWorld::TearDown();
        Engine::Random::ResetForTests();
    }

    // Spot i stands at x = 10 * i with yaw 90, so eight spots run from x = 0 to x = 70, well
    // inside the fence at 200. The spawner is pointed at the new field here, so this has to come
    // before EnterGameplay.
    Field::PlayField& MakeField(int spots, int rivals) {
        // A fence far around the spots.
        AddFence(layout, 200.0f);
        layout.harvesterSpawnDots.clear();
        for (int i = 0; i < spots; ++i)
            layout.harvesterSpawnDots.push_back({{10.0f * i, 0.0f, 0.0f}, 90.0f});
        Field::PlayField& f = scene->CreateObject("Field").AddComponent<Field::PlayField>(layout, content);
        f.SetAICount(rivals);
        spawner->_playField = &f;
        return f;
    }
    void EnterGameplay() { Core::Hub::GameplayEntered.Fire(Core::GameState::GamePrepare); }
    // The spawner's list includes the user, who is filtered out by address; the rivals keep their
    // order in that list, which the spot test relies on.
    std::vector<HarvesterMachine*> Rivals() const {
        std::vector<HarvesterMachine*> out;
        for (HarvesterMachine* h : spawner->SpawnedHarvesters())
            if (h != user) out.push_back(h);
        return out;
    }

    Field::FieldLayout layout;
    Field::FieldContent content;
    Harvesters::PlayerNames names;
    HarvesterMachine* user = nullptr;
    Harvesters::AIPlayersManager* ai = nullptr;
    HarvesterSpawner* spawner = nullptr;
};

TEST_F(HarvesterSpawnerTest, RivalsTakeTheFreeSpotsFarthestFromTheUser) {
    // Several seeds vary the random choices, so the expected spots are worked out from wherever
    // the user ended up.
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // Returns the previous round's rivals and empties the roster; without it the next
        // EnterGameplay would add nobody.
        Core::Hub::ResetGameplayData.Fire();
        Engine::Random::InitState(seed);
        Field::PlayField& field = MakeField(8, 5);
        EnterGameplay();
        const float userX = user->Position().x;
        EXPECT_EQ(user->Position().z, 0.0f) << "the user stands on a spot";
        // Expected: the spots other than the user's, farthest first.
        std::vector<float> free;
        // Exact comparison works because the user's x was taken from one of these spots. With the
        // user at x = 0, the five rivals are expected at 70, 60, 50, 40 and 30.
        for (Engine::Transform* t : field.HarvesterSpawnDots())
            if (t->Position().x != userX) free.push_back(t->Position().x);
        std::sort(free.begin(), free.end(),
                  [&](float a, float b) { return std::fabs(a - userX) > std::fabs(b - userX); });
        const auto rivals = Rivals();
        ASSERT_EQ(rivals.size(), 5u);
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            EXPECT_FLOAT_EQ(rivals[i]->Position().x, free[i]) << "rival " << i;
            EXPECT_NEAR(rivals[i]->CurrentDirection(), 90.0f, 1e-3f) << "facing the spot's yaw";
            EXPECT_TRUE(rivals[i]->IsRunning());
        }
        // Five rivals plus the user, who has to be the first entry.
        EXPECT_EQ(HarvesterSpawner::AllPlayers.size(), 6u);
        EXPECT_TRUE(HarvesterSpawner::AllPlayers.front()->IsPlayer());
        EXPECT_EQ(HarvesterSpawner::AllPlayers.front()->Name, "Me");
        // Removes this round's field before the next round makes its own.
        scene->Destroy(field.Object());
    }
}

TEST_F(HarvesterSpawnerTest, EveryoneSetUpKeepsInsideTheSpawnersFieldUntilTheFieldIsGone) {
    Field::PlayField& field = MakeField(3, 2);
    EnterGameplay();
    // A spawn point at x = 500 lies far past the fence at 200, so a machine sent there shows
    // whether it is bound to the field.
    Engine::SceneObject& beyond = scene->CreateObject("Beyond");
    beyond.GetTransform().SetPosition({500.0f, 0.0f, 0.0f});
    ASSERT_EQ(spawner->SpawnedHarvesters().Size(), 3u);
    for (HarvesterMachine* h : spawner->SpawnedHarvesters()) {
        h->SetSpawnPoint(&beyond.GetTransform());
        EXPECT_LT(h->Position().x, 200.0f) << "pushed back inside the fence";
        EXPECT_TRUE(h->IfHitBounds());
    }
    scene->Destroy(field.Object());
    Frames(1);
    // The same point is used again once the field has been destroyed and a frame has run; now the
    // machine stays at 500, so it no longer depends on the destroyed field.
    user->SetSpawnPoint(&beyond.GetTransform());
    EXPECT_EQ(user->Position().x, 500.0f) << "no field, no fence";
}

TEST_F(HarvesterSpawnerTest, AClearedWreckComesBackAtOnceWithANewName) {
    MakeField(8, 5);
    EnterGameplay();
    // Eight spots less six harvesters leave two free, so the respawn has somewhere to go other
    // than the victim's own spot.
    HarvesterMachine& victim = *Rivals()[2];
    const int index = victim.PlayerIndex();
    Harvesters::PlayerData* record = HarvesterSpawner::GetDataByIndex(index);
    ASSERT_NE(record, nullptr);
    // Copied as a string because the record is reused and its name is overwritten in place.
    const std::string oldName = record->Name;
    const glm::vec3 oldSpot = victim.Position();
    // The victim is still listed at this point, so its old spot counts as taken along with the
    // other five.
    std::set<float> taken;
    for (HarvesterMachine* h : spawner->SpawnedHarvesters())
        taken.insert(h->Position().x);

    // Death alone only stops the machine; the respawn happens inside PostExplode, with no frame
    // needed in between.
    victim.SetDead(HarvesterMachine::DeathReason_Enemy);
    EXPECT_FALSE(victim.IsRunning());
    victim.PostExplode();

    EXPECT_TRUE(victim.IsRunning());
    EXPECT_EQ(victim.PlayerIndex(), index);
    EXPECT_EQ(HarvesterSpawner::GetDataByIndex(index), record) << "the same record";
    EXPECT_NE(record->Name, oldName);
    EXPECT_EQ(record->Skin.Id, victim.DefaultLook().Id);
    EXPECT_NE(victim.Position(), oldSpot) << "its wreck blocked its old spot";
    EXPECT_EQ(taken.count(victim.Position().x), 0u) << "a free spot";
    EXPECT_EQ(HarvesterSpawner::AllPlayers.size(), 6u);
    EXPECT_EQ(ai->Spawned(), 5);

    // The user's wreck is left to the game flow.
    user->SetDead(HarvesterMachine::DeathReason_Enemy);
    user->PostExplode();
    EXPECT_FALSE(user->IsRunning());
}

TEST_F(HarvesterSpawnerTest, ResetEmptiesTheRosterAndTheNextMatchGivesNewIndices) {
    MakeField(8, 3);
    EnterGameplay();
    // Holds the user's index as well as the rivals', so the later check also proves that the user
    // gets a new one.
    std::set<int> first;
    for (auto* p : HarvesterSpawner::AllPlayers)
        first.insert(p->Machine->PlayerIndex());
    const std::vector<HarvesterMachine*> firstRivals = Rivals();

    // Stopping and reviving act on the user and the rivals alike and leave the list of harvesters
    // unchanged.
    Core::Hub::StopAllMachines.Fire();
    for (HarvesterMachine* h : spawner->SpawnedHarvesters())
        EXPECT_FALSE(h->IsRunning());
    Core::Hub::PlayerRevived.Fire();
    for (HarvesterMachine* h : spawner->SpawnedHarvesters())
        EXPECT_TRUE(h->IsRunning());

    Core::Hub::ResetGameplayData.Fire();
    EXPECT_TRUE(HarvesterSpawner::AllPlayers.empty());
    EXPECT_TRUE(HarvesterSpawner::PlayerIndexLookup.empty());
    EXPECT_EQ(ai->Spawned(), 0);
    EXPECT_EQ(spawner->SpawnedHarvesters().Size(), 1u) << "only the user stays listed";
    for (HarvesterMachine* h : firstRivals)
        EXPECT_FALSE(h->Object().ActiveSelf()) << "back in the pool";

    // Lifts the user back to its waiting place, so the second match starts from the same position
    // as the first.
    user->MachineTransform().SetPosition({0.0f, 100.0f, 0.0f});
    EnterGameplay();
    ASSERT_EQ(HarvesterSpawner::AllPlayers.size(), 4u);
    for (auto* p : HarvesterSpawner::AllPlayers)
        EXPECT_EQ(first.count(p->Machine->PlayerIndex()), 0u);
    for (HarvesterMachine* h : Rivals())
        EXPECT_NE(std::find(firstRivals.begin(), firstRivals.end(), h), firstRivals.end())
            << "pooled rivals reused";
    // Entering gameplay again without a reset must not add players: the roster stays at the user
    // and three rivals.
    EnterGameplay();
    EXPECT_EQ(HarvesterSpawner::AllPlayers.size(), 4u) << "once per match";
}

TEST_F(HarvesterSpawnerTest, NoFreeSpotMeansTheOriginAndMissingNamesAreLogged) {
    // Two spots for four harvesters: the user takes one, the first rival the other, and the
    // remaining two rivals fall back to the origin.
    MakeField(2, 3);
    EnterGameplay();
    const auto rivals = Rivals();
    ASSERT_EQ(rivals.size(), 3u);
    EXPECT_EQ(rivals[1]->Position(), glm::vec3(0.0f));
    EXPECT_EQ(rivals[2]->Position(), glm::vec3(0.0f));
    EXPECT_EQ(spawner->SpawnSpotSelector(nullptr), nullptr);

    // Logging is switched on just around the failing lookup, so the capture should hold exactly
    // one error. An unknown index yields an empty name instead of an exception.
    TestSupport::LogCapture log;
    Engine::Log::Enable(true);
    EXPECT_EQ(HarvesterSpawner::GetPlayerName(999), "");
    Engine::Log::Enable(false);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "HarvesterSpawner:: Player name for 999 is missing");
    EXPECT_EQ(HarvesterSpawner::GetPlayerName(*user), "Me");
}

// No field is made and no match is entered here, so the announcement depends only on the first
// frame. The list is passed by address, so subscribers see the live roster rather than a snapshot.
TEST_F(HarvesterSpawnerTest, TheRosterIsAnnouncedAtTheFirstFrame) {
    const Core::HubPlayerList* announced = nullptr;
    auto sub =
        Core::Hub::PlayersAvailable.Subscribe([&](const Core::HubPlayerList* list) { announced = list; });
    Frames(1);
    EXPECT_EQ(announced, &HarvesterSpawner::AllPlayers);
    // The callback writes to a local variable, so the subscription has to end before the test
    // returns.
    sub.Dispose();
}

} // namespace
