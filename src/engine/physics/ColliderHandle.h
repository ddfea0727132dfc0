#pragma once
// Generation-checked reference to a collider of a PhysicsWorld; a destroyed
// collider's handle never matches a later one.
#include <cstdint>

namespace Engine::Physics {

// 8 bytes.
struct ColliderHandle {
    std::uint32_t Index = 0; // slot + 1; 0 is the null handle
    std::uint32_t Generation = 0;
    bool IsNull() const { return Index == 0; }
    friend bool operator==(ColliderHandle, ColliderHandle) = default;
};

} // namespace Engine::Physics
