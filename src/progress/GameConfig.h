#pragma once
// Match length, harvest, controls and death timing. The record registers
// itself as Instance when constructed, so the one loaded with the content is
// the instance while the game runs.
#include <cstdint>
#include <vector>

namespace Progress {

// Haptic patterns; 0 has no name and means no vibration.
enum class VibroTypes : int {
    Unknown = -1,
    Selection = 1,
    Success = 2,
    Warning = 3,
    Failure = 4,
    LightImpact = 5,
    MediumImpact = 6,
    HeavyImpact = 7,
};

class GameConfig {
public:
    struct HarvestSettings {
        std::int64_t AmountPerTruck = 750;
        // Percentages of the field's crop value at which a harvester levels up:
        // its level is the number of thresholds its share has reached.
        std::vector<float> LevelThresholds{0.05f, 0.1f, 0.25f};
    };
    struct ControlsSettings {
        float MinTurnRadius = 20.0f;
        float MaxTurnRadius = 20.0f;
        float ShortSwipeDuration = 0.2f; // seconds
        float ShortAngle = 5.0f;         // degrees
    };
    struct DeathSettingsData {
        float ShowReviveScreenAfter = 1.0f; // seconds
        float ExplosionTime = 1.5f;         // seconds
        float WreckageHideTime = 1.0f;      // seconds
        float MinExplosionForce = 20.0f;
        float MaxExplosionForce = 20.0f;
        float MinCartExplosionForce = 20.0f;
        float MaxCartExplosionForce = 20.0f;
        float MinExplosionRadius = 1.0f;
        float MaxExplosionRadius = 1.0f;

        // From explosion to the wreck being hidden.
        float DeathTime() const { return ExplosionTime + WreckageHideTime; }
        // Uniform draws between the matching minimum and maximum; rng is anything
        // with float Range(float minInclusive, float maxInclusive).
        template <class Rng> float GetHarvesterExplosionForce(Rng& rng) const {
            return rng.Range(MinExplosionForce, MaxExplosionForce);
        }
        template <class Rng> float GetCartExplosionForce(Rng& rng) const {
            return rng.Range(MinCartExplosionForce, MaxCartExplosionForce);
        }
        template <class Rng> float GetExplosionRadius(Rng& rng) const {
            return rng.Range(MinExplosionRadius, MaxExplosionRadius);
        }
    };
    struct GlobalSettings {
        float ReviveTimeout = 5.0f; // seconds
    };

    GameConfig();
    GameConfig(const GameConfig& other);
    GameConfig& operator=(const GameConfig& other) = default;
    ~GameConfig();

    float RoundTime = 120.0f; // seconds
    VibroTypes HapticResponse = static_cast<VibroTypes>(0);
    HarvestSettings Harvest;
    ControlsSettings Controls;
    DeathSettingsData DeathSettings;
    GlobalSettings Global;

    // The most recently constructed live record, or nullptr.
    static GameConfig* Instance() { return s_instance; }
    // Tests only: forgets the instance.
    static void ResetForTests() { s_instance = nullptr; }

private:
    static inline GameConfig* s_instance = nullptr;
};

} // namespace Progress
