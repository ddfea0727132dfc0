#pragma once
// Saw: the harvester's reel gives way to a spinning saw that harvests in its
// place, kills harvesters it touches and cuts other harvesters' trails.
#include "boosters/BoosterBaseData.h"

#include <glm/vec3.hpp>

namespace Boosters {

class SawBoosterData : public BoosterBaseData {
public:
    std::string _boosterPrefab;
    // Template of the blade visual.
    std::string _extraVisualsPrefab;
    glm::vec3 _positionOffset{0.0f, 2.2f, 0.0f};

    std::string_view KindName() const override { return "saw"; }
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
};

} // namespace Boosters
