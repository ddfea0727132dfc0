#pragma once
// Generation-checked handle of a scene object: a destroyed object's id never
// matches a later object, so code holding one can ask the scene whether the
// object still exists.
#include <cstdint>

namespace Engine {

// 8 bytes
struct ObjectId {
    std::uint32_t Index = 0; // slot + 1; 0 is the null id
    std::uint32_t Generation = 0;

    bool IsNull() const { return Index == 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

} // namespace Engine
