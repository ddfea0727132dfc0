/*
 * Checks the values a fresh GameConfig starts with, which record Instance returns as records come
 * and go, and which limits each explosion draw uses. Constructing a record, by copy too, makes it
 * the instance, so the result depends on the order of creation and on lifetimes.
 */
#include "progress/GameConfig.h"

#include <gtest/gtest.h>

#include <memory>

using Progress::GameConfig;

TEST(GameConfig, ConstructorDefaults) {
    GameConfig g;
    struct Case {
        const char* name;
        double value, expected;
    };
    const auto& d = g.DeathSettings;
    const Case cases[] = {
        {"RoundTime", g.RoundTime, 120},
        {"HapticResponse", static_cast<double>(g.HapticResponse), 0},
        {"AmountPerTruck", static_cast<double>(g.Harvest.AmountPerTruck), 750},
        {"MinTurnRadius", g.Controls.MinTurnRadius, 20},
        {"MaxTurnRadius", g.Controls.MaxTurnRadius, 20},
        {"ShortSwipeDuration", g.Controls.ShortSwipeDuration, 0.2},
        {"ShortAngle", g.Controls.ShortAngle, 5},
        {"ShowReviveScreenAfter", d.ShowReviveScreenAfter, 1},
        {"ExplosionTime", d.ExplosionTime, 1.5},
        {"WreckageHideTime", d.WreckageHideTime, 1},
        {"MinExplosionForce", d.MinExplosionForce, 20},
        {"MaxExplosionForce", d.MaxExplosionForce, 20},
        {"MinCartExplosionForce", d.MinCartExplosionForce, 20},
        {"MaxCartExplosionForce", d.MaxCartExplosionForce, 20},
        {"MinExplosionRadius", d.MinExplosionRadius, 1},
        {"MaxExplosionRadius", d.MaxExplosionRadius, 1},
        {"ReviveTimeout", g.Global.ReviveTimeout, 5},
        {"DeathTime", d.DeathTime(), 2.5},
    };
    // Both sides are narrowed to float because 0.2f widened to double is not equal to the double
    // 0.2.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(static_cast<float>(c.value), static_cast<float>(c.expected)) << c.name;
    EXPECT_EQ(g.Harvest.LevelThresholds, (std::vector<float>{0.05f, 0.1f, 0.25f}));
}

TEST(GameConfig, TheLatestLiveRecordIsTheInstance) {
    GameConfig::ResetForTests();
    auto first = std::make_unique<GameConfig>();
    EXPECT_EQ(GameConfig::Instance(), first.get());
    {
        GameConfig second = *first;
        EXPECT_EQ(GameConfig::Instance(), &second);
    }
    // The first record is still alive here, yet Instance does not fall back to it: destroying the
    // current record leaves none.
    EXPECT_EQ(GameConfig::Instance(), nullptr) << "a destroyed record is not left reachable";
    first.reset();
    EXPECT_EQ(GameConfig::Instance(), nullptr);
}

TEST(GameConfig, ExplosionDrawsUseTheMatchingRange) {
    GameConfig g;
    g.DeathSettings.MinExplosionForce = 3;
    g.DeathSettings.MaxExplosionForce = 7;
    g.DeathSettings.MinCartExplosionForce = 11;
    g.DeathSettings.MaxCartExplosionForce = 13;
    g.DeathSettings.MinExplosionRadius = 0.5f;
    g.DeathSettings.MaxExplosionRadius = 2;
    // Gives the middle of the range in place of a random draw. The three pairs have different
    // middles, 5, 12 and 1.25, so a draw from the wrong pair would show.
    struct Midpoint {
        float Range(float a, float b) { return (a + b) / 2; }
    } rng;
    EXPECT_FLOAT_EQ(g.DeathSettings.GetHarvesterExplosionForce(rng), 5);
    EXPECT_FLOAT_EQ(g.DeathSettings.GetCartExplosionForce(rng), 12);
    EXPECT_FLOAT_EQ(g.DeathSettings.GetExplosionRadius(rng), 1.25f);
    GameConfig::ResetForTests();
}
