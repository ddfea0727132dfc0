#pragma once
// One plant kind: its value, detection radius, bending, looks and entity layout.
// Scene-object templates, sprites and sound events are referred to by name and
// resolved by the modules that build those objects.
#include "progress/IdentifiedAsset.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Progress {

// How plants of a kind bend near a harvester.
struct PlantInclinationSettings {
    float _maxInclinationAngle = 25.0f; // degrees
    float _inclinationBias = 0.5f;
    float MaxInclinationAngle() const { return _maxInclinationAngle; }
    float InclinationBias() const { return _inclinationBias; }
};

// A visual variant of a plant kind with its chance in percent.
struct PlantPrefab {
    std::string plantPrefab;
    int chance = 0;
};

enum class EPlantModifier : int { Rotate = 0, Scale = 1 };

// A random rotation or scale applied per plant when the field is generated.
struct PlantModifier {
    EPlantModifier plantModifierType = EPlantModifier::Rotate;
    float valueFrom = 0.0f;
    float valueTo = 0.0f;
};

class PlantData : public IdentifiedAsset {
public:
    explicit PlantData(std::string id = {}) : IdentifiedAsset(std::move(id)) {}

    // Fields in declaration order; defaults of a freshly made kind.
    std::string _plantTilePrefab;
    float _radius = 0.3f;
    bool _canBeInclined = false;
    PlantInclinationSettings _inclinationSettings;
    std::int64_t _plantCost = 0;
    std::string _uiIcon;
    std::vector<PlantPrefab> _plantPrefabs;
    std::vector<PlantModifier> _plantModifiers;
    std::string _sheafPrefab;
    std::string _cartProp;
    glm::vec3 _truckPropOffset{0.0f};
    std::string _gatherSound;
    int _plantParticleQuantity = 1;
    int _sheafParticleQuantity = 1;
    std::vector<std::uint64_t> _componentHashes;
    std::uint64_t _uniqueComponentsHash = 0;

    float Radius() const { return _radius; }
    bool CanBeInclined() const { return _canBeInclined; }
    const PlantInclinationSettings& InclinationSettings() const { return _inclinationSettings; }
    std::int64_t PlantCost() const { return _plantCost; }
    const std::string& UIIcon() const { return _uiIcon; }
    const std::string& PlantTilePrefab() const { return _plantTilePrefab; }
    const std::string& SheafPrefab() const { return _sheafPrefab; }
    const std::string& CartProp() const { return _cartProp; }
    const glm::vec3& TruckPropOffset() const { return _truckPropOffset; }
    const std::string& GatherSound() const { return _gatherSound; }
    int PlantParticleQuantity() const { return _plantParticleQuantity; }
    int SheafParticleQuantity() const { return _sheafParticleQuantity; }
    const std::vector<PlantModifier>& PlantModifiers() const { return _plantModifiers; }
    const std::vector<PlantPrefab>& PlantPrefabs() const { return _plantPrefabs; }
    const std::vector<std::uint64_t>& ComponentHashes() const { return _componentHashes; }
    std::uint64_t UniqueComponentsHash() const { return _uniqueComponentsHash; }

    // Picks a visual variant from a draw in 0 ... 99: the first whose running sum
    // of chances reaches the draw, else the first variant. Call only on a kind
    // with variants (the content loader refuses kinds without).
    const std::string& GetPlantPrefab(int drawZeroTo99) const;
    // Same, drawing from rng (anything with int Range(int minInclusive, int maxExclusive)).
    template <class Rng> const std::string& GetPlantPrefab(Rng& rng) const {
        return _plantPrefabs.size() > 1 ? GetPlantPrefab(rng.Range(0, 100))
                                        : _plantPrefabs.front().plantPrefab;
    }
};

} // namespace Progress
