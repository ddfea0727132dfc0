#pragma once
#include <algorithm>
#include <cstdint>

namespace Harvesters {

// A harvester's tally of one crop kind. 16 bytes
struct GatheredCropsData {
    // Harvest value not yet turned into a truck.
    std::int64_t ModifiedValue = 0;
    // Harvest value not yet counted as a resource unit.
    std::int64_t Value = 0;

    // Raises each negative field to 0.
    void ClampToPositive() {
        ModifiedValue = std::max<std::int64_t>(ModifiedValue, 0);
        Value = std::max<std::int64_t>(Value, 0);
    }
};

} // namespace Harvesters
