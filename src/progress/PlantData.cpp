#include "progress/PlantData.h"

#include <cstdint>

namespace Progress {

const std::string& PlantData::GetPlantPrefab(int drawZeroTo99) const {
    if (_plantPrefabs.size() > 1) {
        // Wide enough for any list of int chances.
        std::int64_t sum = 0;
        for (const PlantPrefab& p : _plantPrefabs) {
            sum += p.chance;
            if (sum >= drawZeroTo99) return p.plantPrefab;
        }
    }
    return _plantPrefabs.front().plantPrefab;
}

} // namespace Progress
