#pragma once
// Vector, rotation and colour reads and writes shared by the designer data files
// (layouts, tiles, harvester and pick-up designs).
#include "progress/ContentNode.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace Field {

// [x, y] and [x, y, z] of finite numbers.
glm::vec2 ReadVec2(const Progress::ContentNode& node);
glm::vec3 ReadVec3(const Progress::ContentNode& node);
// [x, y, z, w]; must be of unit length (within 1e-3) so a typo cannot skew a plant.
glm::quat ReadQuat(const Progress::ContentNode& node);
// An optional number of node: fallback when key is absent; fails unless it is
// finite and above 0 (Positive) or at least 0 (NonNegative).
float ReadPositive(const Progress::ContentNode& node, const char* key, float fallback);
float ReadNonNegative(const Progress::ContentNode& node, const char* key, float fallback);
// "#RRGGBB" or "#RRGGBBAA" as 0..1 channels (alpha 1 when left out).
glm::vec4 ReadColor(const Progress::ContentNode& node);

// Writes round to 1e-4 (world units, unit quaternions), so generated files stay short and diff cleanly.
double Tidy(float v);
nlohmann::ordered_json WriteVec(glm::vec2 v);
nlohmann::ordered_json WriteVec(glm::vec3 v);
nlohmann::ordered_json WriteQuat(const glm::quat& q);

} // namespace Field
