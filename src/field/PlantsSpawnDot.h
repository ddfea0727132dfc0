#pragma once
#include <glm/vec3.hpp>

namespace Field {

// The origin of one tile of plants. The level's world object sits at the world
// origin, so the dot's position in the field layout is its world position. 16 bytes
struct PlantsSpawnDot {
    glm::vec3 spawnDot{0.0f}; // world position of the tile's centre
    float angle = 0.0f;       // degrees about world up; turns the tile's layout, not the plants
};

} // namespace Field
