/*
 * Chooses a plant kind's visual variant by walking the running sum of the variants' chances.
 */
#include "progress/PlantData.h"

namespace Progress {

const std::string& PlantData::GetPlantPrefab(int drawZeroTo99) const {
    if (_plantPrefabs.size() > 1) {
        int sum = 0;
        // With chances 50, 30 and 20, a draw of 60 passes 50 and stops at 80, the second variant.
        for (const PlantPrefab& p : _plantPrefabs) {
            sum += p.chance;
            if (sum >= drawZeroTo99) return p.plantPrefab;
        }
    }
    return _plantPrefabs.front().plantPrefab;
}

} // namespace Progress
