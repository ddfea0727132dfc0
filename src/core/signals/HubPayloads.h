#pragma once
// Records that exist only to travel through the hub, and forward declarations
// of the records of other folders that the hub carries by pointer.
#include "core/signals/GameOverData.h"
#include "core/signals/GameState.h"

#include <glm/vec3.hpp>

namespace Harvesters {
class HarvesterMachine;
class PlayerData;
} // namespace Harvesters
namespace Progress {
class LevelData;
class PlantData;
class SkinGroup;
class SkinData;
} // namespace Progress
namespace Analytics {
struct LevelStartTrackingData;
struct LevelFinishTrackingData;
struct RateUsAData;
struct AdsWatchedTrackingData;
struct SkinUnlockTrackingData;
} // namespace Analytics
namespace Boosters {
struct BoosterUIData;
class BoosterPickup;
} // namespace Boosters
namespace Field {
struct AABB2D;
}

namespace Core {

// Plants added to (positive) or removed from (negative) one harvester's load.
// 24 bytes
struct ResourceModData {
    Harvesters::HarvesterMachine* Player = nullptr;
    const Progress::PlantData* PlantData = nullptr;
    int Quantity = 0;
};

// A sheaf picked up by a harvester, and where.
// 24 bytes
struct SheafCollectedData {
    Harvesters::HarvesterMachine* Machine = nullptr;
    glm::vec3 Position{0.0f};
};

// One cell of the skin preview strip: its place, the number of cells, and the
// skin group it shows (an unlockable: its id and whether the user owns it).
// 16 bytes
struct CellData {
    int Index = 0;
    int MaxCount = 0;
    Progress::SkinGroup* Unlockable = nullptr;
};

// An advert booster that a harvester drove over.
// 8 bytes
struct BoosterAdsPickupData {
    Boosters::BoosterPickup* BoosterPickup = nullptr;
};

} // namespace Core
