// Each of the nine kinds on a running harvester: what it changes while active,
// and that the change is undone exactly once, when the booster runs out (or, for
// the permanent truck multiplier, when all boosters are cleared).
#include "BoosterFixture.h"

#include "boosters/kinds/HarvesterCompanionBooster.h"
#include "boosters/kinds/ReaperBooster.h"
#include "boosters/kinds/SawBooster.h"
#include "boosters/kinds/TruckMultiplierBoosterData.h"
#include "core/IngameManager.h"
#include "detection/HarvestCollector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/TemplateRegistry.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/HarvesterTemplates.h"
#include "harvesters/TruckTrail.h"
#include "harvesters/TruckTrailModel.h"
#include "progress/LevelData.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace BoosterTests {
namespace {

using Harvesters::HarvesterMachine;

// The user's harvester and one rival, 30 units apart.
struct Pair {
    HarvesterMachine& User;
    HarvesterMachine& Rival;
};

struct KindCase {
    std::string Id;
    // The harvesters as they are with the booster active on the user, and again once it ended.
    std::function<void(const Pair&)> Active;
    std::function<void(const Pair&)> Ended;
    // Permanent kinds end only when every booster is cleared.
    bool Permanent = false;
};

bool ReelShown(const HarvesterMachine& h) {
    return h.Reel()->Object().ActiveSelf();
}

// The mesh every truck of h carries.
std::set<const Engine::Mesh*> TruckMeshes(const HarvesterMachine& h) {
    std::set<const Engine::Mesh*> meshes;
    for (const Harvesters::TruckTrail* truck : h.Trails()) {
        const Harvesters::TruckTrailModel* body = truck->Model();
        const auto* renderer = body ? body->Object().GetComponentInChildren<Engine::MeshRenderer>() : nullptr;
        meshes.insert(renderer ? renderer->GetMesh() : nullptr);
    }
    return meshes;
}

template <class T> T* AttachedAs(const HarvesterMachine& h, const std::string& id, BoosterFixture& f) {
    return dynamic_cast<T*>(f.Reactions(h).AttachedBooster(f.Kind(id)));
}

class BoosterKindsTest : public BoosterFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        BoosterFixture::SetUp();
        // A level growing wheat, for the bonus plants.
        scene->Templates().Register(
            "EmptyWorld",
            [](Engine::Scene& s, const nlohmann::json&, Engine::SceneObject* parent) -> Engine::SceneObject& {
                return s.CreateObject("World", parent);
            });
        level._levelId = "test";
        level._levelWorldPrefab = "EmptyWorld";
        level._levelPlants = {{Wheat(), 1}};
        ingame = &scene->CreateObject("Ingame").AddComponent<Core::IngameManager>();
        ingame->CreateLevel(level);
    }
    void TearDown() override {
        Core::IngameManager::ResetForTests();
        BoosterFixture::TearDown();
    }

    Progress::LevelData level;
    Core::IngameManager* ingame = nullptr;
};

TEST_P(BoosterKindsTest, ChangesTheHarvesterWhileActiveAndRestoresItOnceItEnds) {
    const KindCase& c = GetParam();
    HarvesterMachine& user = Equipped(true);
    HarvesterMachine& rival = Equipped(false, {30.0f, 0.0f, 0.0f});
    for (int i = 0; i < 5; ++i)
        user.SpawnTrail(Wheat());
    Frames(1);
    const Pair p{user, rival};
    ASSERT_TRUE(Activate(user, c.Id));
    Frames(2);
    ASSERT_TRUE(Reactions(user).HasBoosterAttached(Kind(c.Id))) << c.Id;
    c.Active(p);

    if (c.Permanent) {
        Seconds(30.0f);
        c.Active(p); // still in force
        Reactions(user).RemoveAllBoosters();
    } else {
        Seconds(Kind(c.Id).GetDuration(false) + 1.0f);
    }
    Frames(2);
    EXPECT_FALSE(Reactions(user).HasBoosterAttached(Kind(c.Id)));
    EXPECT_TRUE(Reactions(user).AttachedBoosters().empty());
    EXPECT_TRUE(Reactions(rival).AttachedBoosters().empty());
    EXPECT_EQ(user.Object().GetComponent<Harvesters::StatModifiers>()->ActiveCount(), 0u);
    c.Ended(p);
    // Nothing is undone twice: a second clear leaves the harvesters as they are.
    Reactions(user).RemoveAllBoosters();
    Reactions(rival).RemoveAllBoosters();
    Frames(2);
    c.Ended(p);
}

using TruckBodyTest = BoosterFixture;

// The multiplier's fuller trucks wear its own body; once it ends, the trucks left and every new one
// go back to the body of the skin the harvester wears, not to the template's.
TEST_F(TruckBodyTest, TheTruckMultiplierSwapsTheBodyAndGivesTheSkinsBackWhenItEnds) {
    Harvesters::HarvesterTemplates::DefineTruckModel(scene->Templates(), "truck_glacier");
    const Engine::Mesh* glacier = &models.Get("truck_glacier").GetMesh();
    const Engine::Mesh* fuller = &models.Get("truck_double").GetMesh();
    HarvesterMachine& user = Equipped(true);
    Harvesters::SkinLook look = user.DefaultLook();
    look.TruckModel = "truck_glacier";
    user.SetSkin(look);
    for (int i = 0; i < 4; ++i)
        user.SpawnTrail(Wheat());
    Frames(1);
    EXPECT_EQ(TruckMeshes(user), std::set<const Engine::Mesh*>{glacier});

    ASSERT_TRUE(Activate(user, "truck_multiplier"));
    Frames(30);
    EXPECT_EQ(user.TrailCount(), 2);
    EXPECT_EQ(TruckMeshes(user), std::set<const Engine::Mesh*>{fuller}) << "the trucks kept";
    user.SpawnTrail(Wheat());
    EXPECT_EQ(TruckMeshes(user), std::set<const Engine::Mesh*>{fuller}) << "and a new one";

    Reactions(user).RemoveAllBoosters();
    Frames(30);
    EXPECT_EQ(user.CurrentTruckModelPrefab(), "truck_glacier");
    user.SpawnTrail(Wheat());
    EXPECT_EQ(user.TrailCount(), 4);
    EXPECT_EQ(TruckMeshes(user), std::set<const Engine::Mesh*>{glacier});
    // The bodies shrunk away went back to their pool.
    EXPECT_EQ(scene->Pooler().InUseCount("truck_double"), 0u);
    EXPECT_EQ(scene->Pooler().InUseCount("truck_glacier"), 4u);
}

using CompanionCleanupTest = BoosterFixture;

// The match cleanup gives back every auto-pooled object (the drone model among them) and destroys
// the idle ones while a companion, pooled but not auto-pooled, may still be out: its collection
// circle must not go with the model, or ending the companion later reaches a destroyed object.
TEST_F(CompanionCleanupTest, TheCollectionCircleOutlivesTheDroneModelGivenBackAtCleanup) {
    HarvesterMachine& user = Equipped(true);
    Frames(1);
    ASSERT_TRUE(Activate(user, "companion"));
    Frames(2);
    auto* companion = dynamic_cast<Boosters::HarvesterCompanionBooster*>(
        Reactions(user).AttachedBooster(Kind("companion")));
    ASSERT_NE(companion, nullptr);
    ASSERT_NE(companion->SkinModel(), nullptr);
    const Engine::ObjectId circle = companion->_collector->Object().Id();
    scene->Pooler().ForceReturnAutoPooled();
    scene->Pooler().DestroyUnused();
    scene->FlushDestroyed();
    ASSERT_NE(scene->Resolve(circle), nullptr);
    Reactions(user).RemoveAllBoosters();
    Frames(2);
    EXPECT_FALSE(Reactions(user).HasBoosterAttached(Kind("companion")));
    EXPECT_FALSE(scene->Resolve(circle)->ActiveSelf())
        << "the circle collects nothing once the companion ended";
}

void Untouched(const Pair& p) {
    EXPECT_FLOAT_EQ(p.User.SpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(p.Rival.SpeedMultiplier(), 1.0f);
    EXPECT_EQ(p.User.OverrideReelLevel(), -1);
    EXPECT_EQ(p.User.AmountPerTruckMultiplier(), 1);
    EXPECT_FALSE(p.User.IsInvulnerable());
    EXPECT_TRUE(ReelShown(p.User));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoosterKindsTest,
    ::testing::Values(
        KindCase{"speed",
                 [](const Pair& p) {
                     EXPECT_FLOAT_EQ(p.User.SpeedMultiplier(), 1.25f);
                     EXPECT_FLOAT_EQ(p.Rival.SpeedMultiplier(), 1.0f);
                 },
                 Untouched},
        KindCase{"freeze",
                 [](const Pair& p) {
                     EXPECT_FLOAT_EQ(p.User.SpeedMultiplier(), 1.0f) << "the activator keeps moving";
                     EXPECT_FLOAT_EQ(p.Rival.SpeedMultiplier(), 0.0f);
                 },
                 Untouched},
        KindCase{"invulnerability", [](const Pair& p) { EXPECT_TRUE(p.User.IsInvulnerable()); }, Untouched},
        KindCase{"mega_reel",
                 [](const Pair& p) {
                     EXPECT_EQ(p.User.OverrideReelLevel(), 4);
                     EXPECT_EQ(p.User.Reel()->CurrentReelLevel(), 3) << "the widest reel";
                 },
                 [](const Pair& p) {
                     Untouched(p);
                     EXPECT_EQ(p.User.Reel()->CurrentReelLevel(), 0);
                 }},
        KindCase{"truck_multiplier",
                 [](const Pair& p) {
                     EXPECT_EQ(p.User.AmountPerTruckMultiplier(), 2);
                     EXPECT_EQ(p.User.TrailCount(), 3) << "five trucks become three fuller ones";
                     EXPECT_EQ(p.User.CurrentTruckModelPrefab(), "truck_double");
                 },
                 [](const Pair& p) {
                     Untouched(p);
                     EXPECT_EQ(p.User.CurrentTruckModelPrefab(), p.User.TruckTrailDefaultModel());
                 },
                 true},
        KindCase{"saw",
                 [](const Pair& p) {
                     EXPECT_FALSE(ReelShown(p.User)) << "the saw takes the reel's place";
                     EXPECT_TRUE(ReelShown(p.Rival));
                 },
                 Untouched},
        KindCase{
            "companion",
            [](const Pair& p) {
                EXPECT_FALSE(p.User.Object().GetComponentInChildren<Boosters::HarvesterCompanionBooster>())
                    << "the companion is not carried by its harvester";
            },
            Untouched},
        KindCase{"reaper", [](const Pair&) {}, Untouched},
        KindCase{"bonus_plants",
                 [](const Pair& p) {
                     // Three loads of the level's only kind, besides the five trucks already there.
                     EXPECT_EQ(p.User.TotalHarvested(), 3 * p.User.InitialAmountPerTruck());
                     EXPECT_EQ(p.User.TrailCount(), 8);
                 },
                 Untouched}),
    [](const auto& info) { return info.param.Id; });

} // namespace
} // namespace BoosterTests
