/*
 * Runs the match flow through the frame loop, the game manager and the static Hub channels, and
 * checks what the core systems leave behind. Each case builds on GameFlowFixture: it fires Hub
 * signals or calls the manager, steps frames, then reads the system's state or the values its
 * subscriptions collected. Timing is the main thing checked: some effects land inside the call
 * that triggers them, others one or two frames later, so the number of RunFrame calls between
 * checks is part of each test and must not be changed casually.
 */
#include "GameFlowFixture.h"

#include "core/CleanupSystem.h"
#include "core/Matchmaker.h"
#include "engine/app/Log.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/scene/IGenericPoolElement.h"
#include "engine/scene/ObjectPooler.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace CoreTests;
using Core::GameState;
using ::testing::ElementsAre;

// ---------------------------------------------------------------- leaderboard

struct FakePlayer {
    double Score = 0.0;
    bool IsPlayer = false;
    // The object's own address serves as its id, and Of casts it back. The code under test may
    // therefore only pass the pointer on; reading a PlayerData member through it would read
    // FakePlayer's bytes.
    Harvesters::PlayerData* Id() { return reinterpret_cast<Harvesters::PlayerData*>(this); }
};
const FakePlayer& Of(const Harvesters::PlayerData& p) {
    return reinterpret_cast<const FakePlayer&>(p);
}

class MatchmakerTest : public GameFlowFixture {
protected:
    void SetUp() override {
        GameFlowFixture::SetUp();
        // Ranking gets the score and the user flag through these two readers, which is what lets a
        // FakePlayer stand in for a real player.
        flow.Leaderboard->SetPlayerReader({[](const Harvesters::PlayerData& p) { return Of(p).Score; },
                                           [](const Harvesters::PlayerData& p) { return Of(p).IsPlayer; }});
        Core::Hub::PlayerPlaceUpdated.Subscribe([this](int place) { places.push_back(place); }).AddTo(subs);
        Core::Hub::LeaderboardUpdated
            .Subscribe([this](const Core::HubPlayerList* list) {
                // Cleared first, so ranked holds the latest board only, while places keeps every
                // place that was published.
                ranked.clear();
                for (auto* p : *list)
                    ranked.push_back(Of(*p).Score);
            })
            .AddTo(subs);
    }
    // The roster of the spawner: rivals and the user, in roster order.
    void ProvideRoster(std::vector<FakePlayer> players) {
        // The roster is stored before its addresses are taken. ids points into this vector, so
        // tests may change a player in place but must not add or remove one without providing the
        // roster again.
        roster = std::move(players);
        ids.clear();
        for (FakePlayer& p : roster)
            ids.push_back(p.Id());
        // Fire passes the address of a member, so the list stays valid for as long as the fixture
        // lives, not just during the call.
        Core::Hub::PlayersAvailable.Fire(&ids);
    }

    std::vector<FakePlayer> roster;
    Core::HubPlayerList ids;
    std::vector<int> places;
    std::vector<double> ranked;
};

TEST_F(MatchmakerTest, RanksByScoreEveryFrameOfPlayAndOnceMoreAtTheEnd) {
    ProvideRoster({{10.0, false}, {30.0, true}, {20.0, false}});
    loop->RunFrame();
    EXPECT_TRUE(places.empty()); // idle in the menus

    Core::Hub::GameplayEntered.Fire(GameState::GamePrepare);
    loop->RunFrame();
    // Places count from 1: the user's 30 leads 20 and 10, although it is second in the roster.
    EXPECT_THAT(places, ElementsAre(1));
    EXPECT_THAT(ranked, ElementsAre(30.0, 20.0, 10.0));

    roster[1].Score = 15.0; // the user falls behind one rival
    loop->RunFrame();
    // With 15 the user now stands between 20 and 10, and the new place is appended after the
    // earlier 1.
    EXPECT_THAT(places, ElementsAre(1, 2));

    roster[1].Score = 5.0;
    Core::Hub::GameplayExited.Fire(); // final update, then idle
    // No frame ran since the score dropped to 5, so the third place can only come from inside the
    // GameplayExited call.
    EXPECT_THAT(places, ElementsAre(1, 2, 3));
    loop->RunFrame();
    EXPECT_EQ(places.size(), 3u);
}

TEST_F(MatchmakerTest, EqualScoresPlaceTheUserAtItsEntryInTheRanking) {
    // The 40 must come first, but the order of the three tens is left open. The test finds the
    // user's index in the board and expects the published place to be that index plus one,
    // anywhere from 2 to 4.
    ProvideRoster({{10.0, false}, {10.0, true}, {10.0, false}, {40.0, false}});
    flow.Leaderboard->UpdateLeaderboard();
    const auto& board = flow.Leaderboard->Leaderboard();
    ASSERT_EQ(board.size(), 4u);
    // Stays -1 if the user is missing from the board, which then fails the last check.
    int userIndex = -1;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (Of(*board[i]).IsPlayer) userIndex = static_cast<int>(i);
    ASSERT_THAT(places, ElementsAre(userIndex + 1));
    EXPECT_GE(userIndex, 1); // behind the 40
}

TEST_F(MatchmakerTest, RankingBeforeTheRosterFailsInsideTheDispatchOnly) {
    std::vector<std::string> errors;
    Engine::Log::Enable(true);
    Engine::Log::SetTestSink([&](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    Core::Hub::GameplayEntered.Fire(GameState::GamePrepare);
    loop->RunFrame();
    // The first frame raises the error; the second shows that the failing receiver is no longer
    // called.
    loop->RunFrame();
    ASSERT_EQ(errors.size(), 1u); // logged once, then dropped
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(errors[0].rfind("[Update] Unhandled ex:: ", 0), 0u);
    Core::Hub::GameplayExited.Fire(); // ending the match without a roster is harmless
    EXPECT_TRUE(places.empty());
}

// ---------------------------------------------------------------- harvest totals

struct TotalsCase {
    // Used as the suffix of the generated test name, so it has to be unique and made of characters
    // GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::int64_t fieldCost;
    std::int64_t harvestCost;
    double percent;
};

class ResourcesTotalsTest : public GameFlowFixture, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(ResourcesTotalsTest, PercentageOfTheFieldsValue) {
    const TotalsCase& c = GetParam();
    Core::ResourcesSystem::TrackCost(c.fieldCost);
    EXPECT_DOUBLE_EQ(Core::ResourcesSystem::CostToGatheredPercentage(c.harvestCost), c.percent);
}

// EmptyField pins the division by zero: 500 gathered from a field worth 0 must give 0 percent, not
// infinity. Quarter is the plain case, 500 of 2000.
INSTANTIATE_TEST_SUITE_P(Cases, ResourcesTotalsTest,
                         ::testing::Values(TotalsCase{"EmptyField", 0, 500, 0.0},
                                           TotalsCase{"Quarter", 2000, 500, 25.0},
                                           TotalsCase{"Nothing", 2000, 0, 0.0},
                                           TotalsCase{"Whole", 750, 750, 100.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlowFixture, GatheredTotalGrowsFromTheHubAndClearsAtTheMenu) {
    Core::ResourcesSystem::TrackCost(1000);
    for (std::int64_t c : {100, 150})
        Core::Hub::TrackTotalPlantsGatheredCost.OnNext(c);
    // The two values add up: 100 + 150 = 250 of 1000, which is 25 percent.
    EXPECT_DOUBLE_EQ(Core::ResourcesSystem::TotalGatheredPercentage(), 25.0);
    // The total grew although the system is disabled, so it is fed by the channel and not by a
    // per-frame update.
    EXPECT_FALSE(world->GetExistingSystem<Core::ResourcesSystem>()->Enabled);
    loop->RunFrame(); // the main menu: Hub.Cleanup
    EXPECT_EQ(Core::ResourcesSystem::TotalPlantCost(), 0);
    EXPECT_EQ(Core::ResourcesSystem::TotalGatheredPercentage(), 0.0);
}

// ---------------------------------------------------------------- menu cleanup

// Stands for the plants' component of the field folder (same stable name).
struct TestHarvestable {
    // The name is what makes this type count as a plant. Entities carrying it are expected to be
    // wiped, while those with TestOther, under another name, survive.
    ECS_COMPONENT("Field.HarvestableData");
    std::int32_t PlantDataResourceId = 0;
};
struct TestOther {
    ECS_COMPONENT("Tests.Cleanup.Other");
    int Value = 0;
};

// Since it never reports itself available, a drop of InUseCount in the test below has to come from
// the cleanup and not from the element finishing on its own.
class PooledThing : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    bool IsAvailable() const override { return false; } // never returns by itself
    void Commission() override { Object().SetActive(true); }
    void Decommission() override {
        Object().SetActive(false);
        ReturnToPool();
    }
};

class CleanupTest : public GameFlowFixture {
protected:
    void SetUp() override {
        GameFlowFixture::SetUp();
        // Things are pooled by template name, so this factory must be registered before a test
        // calls AutoPool with "pooled_thing".
        scene->Templates().Register(
            "pooled_thing",
            [](Engine::Scene& s, const nlohmann::json&, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& obj = s.CreateObject("Thing", parent);
                obj.AddComponent<PooledThing>();
                return obj;
            });
        cleanup = world->GetExistingSystem<Core::CleanupSystem>();
    }
    void AddPlants(int n) {
        for (int i = 0; i < n; ++i)
            em().AddComponentData(em().CreateEntity(), TestHarvestable{i});
    }
    // Counts the entities that exist right now. Destruction that has been recorded but not played
    // back does not lower the number yet.
    int Plants() {
        return em()
            .CreateEntityQuery({ECS::ComponentType::ReadOnly<TestHarvestable>()})
            .CalculateEntityCount();
    }
    Core::CleanupSystem* cleanup = nullptr;
};

TEST_F(CleanupTest, WipesPlantsAndPoolsOneFrameAfterTheMenuReturns) {
    AddPlants(3);
    const ECS::Entity keep = em().CreateEntity();
    em().AddComponentData(keep, TestOther{7});
    scene->Pooler().AutoPool<PooledThing>("pooled_thing");
    ASSERT_EQ(scene->Pooler().InUseCount(), 1u);
    ASSERT_FALSE(cleanup->Enabled); // off until armed

    loop->RunFrame(); // Start: main menu, Hub.Cleanup; this frame only counts down
    EXPECT_EQ(cleanup->CleanupCount(), 0);
    EXPECT_EQ(scene->Pooler().InUseCount(), 1u);

    loop->RunFrame(); // the cleanup: destruction recorded for the next begin-frame playback
    EXPECT_EQ(cleanup->CleanupCount(), 1);
    EXPECT_EQ(Plants(), 3);
    // Unlike the plants, the pools empty at once. Idle is zero too, so the element was discarded
    // and not kept for reuse.
    EXPECT_EQ(scene->Pooler().InUseCount(), 0u);
    EXPECT_EQ(scene->Pooler().IdleCount(), 0u);
    EXPECT_EQ(loop->App().UnloadUnusedAssetsCount(), 1);
    // The system switches itself off again after its one run, which is why later frames do not
    // repeat the cleanup.
    EXPECT_FALSE(cleanup->Enabled);

    // The recorded destruction is played back at the start of this frame, and only the entity
    // without plant data is left.
    loop->RunFrame();
    EXPECT_EQ(Plants(), 0);
    EXPECT_TRUE(em().Exists(keep));
}

TEST_F(CleanupTest, EachMenuEntryCleansUpOnceOneFrameLater) {
    loop->RunFrame();
    loop->RunFrame();
    ASSERT_EQ(cleanup->CleanupCount(), 1);
    gm->ShowMainMenu(); // again, straight from the menu
    // Added after the menu call but before the cleanup it armed, so these plants are wiped as
    // well.
    AddPlants(2);
    loop->RunFrame();
    EXPECT_EQ(cleanup->CleanupCount(), 1);
    loop->RunFrame();
    EXPECT_EQ(cleanup->CleanupCount(), 2);
    // The first of these frames plays back the destruction; both together show that the count
    // stays at 2 without another menu entry.
    loop->RunFrame();
    loop->RunFrame();
    EXPECT_EQ(cleanup->CleanupCount(), 2);
    EXPECT_EQ(Plants(), 0);
}

// ---------------------------------------------------------------- the level's field

using IngameManagerTest = GameFlowFixture;

// Gives null when there is no field as well as when the field is of another type, so callers check
// the result before using it.
FakePlayField* FieldOf(Core::IngameManager& ingame) {
    return dynamic_cast<FakePlayField*>(ingame.PlayField());
}

TEST_F(IngameManagerTest, PreparingBuildsTheFieldOnceAndTheMenuRemovesIt) {
    FakeHarvester& user = AddPlayer();
    loop->RunFrame();
    EnterFrozenGamePlay(30.0f, "hills");
    Core::IngameManager& ingame = *flow.Ingame;
    FakePlayField* field = FieldOf(ingame);
    ASSERT_NE(field, nullptr);
    // One entry means the field was generated once, and for the requested level.
    EXPECT_THAT(field->Generated, ElementsAre("hills"));
    EXPECT_EQ(ingame.CurrentLevel(), levels.GetLevelData("hills"));
    EXPECT_EQ(field->Object().Parent(), scene->Find(Core::GameFlow::PlayFieldRootName));
    EXPECT_EQ(Core::ResourcesSystem::TotalPlantCost(), 2000);
    // Until a match has ended the score reads -1, which keeps "no result yet" apart from a real
    // score of 0.
    EXPECT_EQ(ingame.EarnedScore(), -1.0f);

    // A revive re-enters play without rebuilding the field.
    Explode(user);
    ASSERT_TRUE(RunUntil(GameState::Revive));
    gm->RevivePlayer();
    // The same pointer alone would not rule out a second generation on the same object, so the
    // number of generated levels is checked as well.
    EXPECT_EQ(FieldOf(ingame), field);
    EXPECT_EQ(field->Generated.size(), 1u);

    gm->ForceTimeout();
    Resume();
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    gm->ShowRateUs();
    gm->ShowMainMenu();
    EXPECT_EQ(ingame.PlayField(), nullptr);
    // The manager forgets the field at once, but the object leaves the scene root only after a
    // frame, because destruction is deferred.
    loop->RunFrame();
    EXPECT_EQ(scene->Find(Core::GameFlow::PlayFieldRootName)->ChildCount(), 0u);
}

TEST_F(IngameManagerTest, GameOverStoresTheUsersResultAndQueuesItsPlantsForCrediting) {
    FakeHarvester& user = AddPlayer();
    user.Harvested = 12.5;
    loop->RunFrame();
    EnterFrozenGamePlay(30.0f);
    gm->RegisterHarvester(user.Id());
    const Progress::PlantData* wheat = &plants[0];
    const Progress::PlantData* corn = &plants[1];
    // Corn comes first and again last, so the result must merge 2 + 1 = 3 into its first entry and
    // keep it ahead of wheat, although wheat comes first in plants.
    Core::Hub::ResourceModified.OnNext({user.Id(), corn, 2});
    Core::Hub::ResourceModified.OnNext({user.Id(), wheat, 5});
    Core::Hub::ResourceModified.OnNext({user.Id(), corn, 1});
    gm->ForceTimeout();
    Resume();
    ASSERT_TRUE(RunUntil(GameState::GameOver));

    EXPECT_EQ(flow.Ingame->EarnedScore(), 12.5f);
    ASSERT_NE(flow.Ingame->EarnedPlants(), nullptr);
    EXPECT_EQ(flow.Ingame->EarnedPlants()->Get(corn), 3);
    // Three events leave two entries, one for each kind of plant.
    const auto& queued = Progress::GameData::NonTransferredPlants();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].id, "corn"); // in the order the kinds were first gathered
    EXPECT_EQ(queued[0].count, 3);
    EXPECT_EQ(queued[1].id, "wheat");
    EXPECT_EQ(queued[1].count, 5);
    EXPECT_EQ(levelFinish.Progress, "12.5");
}

TEST_F(IngameManagerTest, LevelWithoutARegisteredWorldStillPlays) {
    levels._levels[0]._levelWorldPrefab = "no_such_world";
    // The level was edited in place, so the lookup data has to be invalidated before a level is
    // requested again.
    levels.Invalidate();
    loop->RunFrame();
    // A short round lets the match reach GameOver by its own clock, without ForceTimeout.
    config->RoundTime = 2.0f;
    flow.Ingame->CurrentLevelId = "meadow";
    gm->StartGame();
    ASSERT_TRUE(RunUntil(GameState::GameOver));
    EXPECT_EQ(flow.Ingame->PlayField(), nullptr);
    EXPECT_EQ(flow.Ingame->CurrentLevel(), levels.GetLevelData("meadow"));
    // The reported name joins the world's name and the level id with an underscore, even when that
    // world could not be built.
    EXPECT_EQ(levelFinish.LevelName, "no_such_world_meadow");
}

TEST_F(IngameManagerTest, CreateLevelByIndexReplacesTheField) {
    loop->RunFrame();
    flow.Ingame->CreateLevel(0);
    FakePlayField* first = FieldOf(*flow.Ingame);
    ASSERT_NE(first, nullptr);
    flow.Ingame->CreateLevel(1);
    FakePlayField* second = FieldOf(*flow.Ingame);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(flow.Ingame->CurrentLevelId, "hills");
    // No frame has run since the replacement, so the old object can still be asked. After a frame
    // this pointer must not be used.
    EXPECT_TRUE(first->Object().IsDestroying());
    // The bad index still removes the current field: the second one is gone afterwards, not kept.
    flow.Ingame->CreateLevel(7); // no such level: nothing built, nothing thrown
    EXPECT_EQ(flow.Ingame->PlayField(), nullptr);
}

} // namespace
