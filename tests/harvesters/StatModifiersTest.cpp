// The per-harvester registry of stat-changing boosters.
#include "HarvesterFixture.h"

#include "harvesters/IStatBooster.h"
#include "harvesters/StatModifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HarvesterTests {
namespace {

// A booster kind that doubles speed and logs its hooks.
class SpeedKind final : public Harvesters::IStatBoosterKind {
public:
    SpeedKind(std::vector<std::string>& log, bool permanent) : _log(log), _permanent(permanent) {}
    // The hooks touch no stat. Each only appends a word, so the log shows which hooks ran and in
    // what order.
    void ApplyStatChange(EntitiesExt::EntityContainer&, Harvesters::IStatBooster&) override {
        _log.push_back("apply");
    }
    void ResetToInitialStateStats(EntitiesExt::EntityContainer&, Harvesters::HarvesterMachine&) override {
        _log.push_back("initial");
    }
    void ResetBeforeRecomputeValues(EntitiesExt::EntityContainer&, Harvesters::HarvesterMachine&) override {
        _log.push_back("undo");
    }
    bool IsPermanent() const override { return _permanent; }

private:
    // Held by reference so that several kinds can write to one list and their calls stay in order;
    // the vector must outlive the kind.
    std::vector<std::string>& _log;
    bool _permanent;
};

class Booster final : public Harvesters::IStatBooster {
public:
    explicit Booster(Harvesters::IStatBoosterKind& kind) : _kind(kind) {}
    Harvesters::IStatBoosterKind& StatKind() const override { return _kind; }

private:
    Harvesters::IStatBoosterKind& _kind;
};

class StatModifiersTest : public HarvesterFixture {};

TEST_F(StatModifiersTest, KindsStayActiveWhileAnyOfTheirBoostersIsAndRecomputeSkipsPermanentOnes) {
    Harvesters::HarvesterMachine& h = Spawn(false);
    auto& stats = *h.Object().GetComponent<Harvesters::StatModifiers>();
    std::vector<std::string> log;
    SpeedKind timed(log, false), permanent(log, true);
    // Two boosters share the timed kind, so three boosters make two active kinds. Each holds a
    // reference to its kind, which is why the kinds are declared first.
    Booster first(timed), second(timed), once(permanent);
    stats.ApplyBooster(first);
    stats.ApplyBooster(second);
    stats.ApplyBooster(once);
    EXPECT_EQ(stats.ActiveKindCount(), 2u);
    stats.RemoveBooster(first);
    // The second booster still carries the timed kind, so removing the first must not end it.
    EXPECT_TRUE(stats.IsBoosterActive(timed));
    log.clear();
    stats.SoftResetStats();
    stats.RecomputeValues();
    // Both remaining kinds are undone but only one is applied again, because recomputing leaves
    // the permanent one out.
    EXPECT_EQ(log, (std::vector<std::string>{"undo", "undo", "apply"}));
    stats.RemoveBooster(second);
    EXPECT_FALSE(stats.IsBoosterActive(timed));
    log.clear();
    // Only the permanent booster is left by now, so clearing logs a single "initial".
    stats.ClearAllBoosters();
    EXPECT_EQ(log, std::vector<std::string>{"initial"});
    EXPECT_EQ(stats.ActiveCount(), 0u);
    EXPECT_FALSE(stats.IsBoosterActive(permanent));
}

} // namespace
} // namespace HarvesterTests
