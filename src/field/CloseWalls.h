#pragma once
// The nearest wall point found on each side of a harvester, and what the present sides add up to.
#include <glm/vec3.hpp>

#include <optional>

namespace Field {

enum class EWallSide : int {
    Unknown = -1,
    Top = 1,
    Right = 2,
    Bottom = 3,
    Left = 4,
    TopLeft = 5,
    TopRight = 6,
    BtmLeft = 7,
    BtmRight = 8,
};

class CloseWalls {
public:
    std::optional<glm::vec3> LeftWall;     // toward -x
    std::optional<glm::vec3> RightWall;    // toward +x
    std::optional<glm::vec3> ForwardWall;  // toward +z
    std::optional<glm::vec3> BackwardWall; // toward -z

    bool HasAny() const { return LeftWall || RightWall || ForwardWall || BackwardWall; }
    void Clear() { LeftWall = RightWall = ForwardWall = BackwardWall = std::nullopt; }
    // Summarises the present sides; the first matching rule decides.
    EWallSide ToEWallSide() const;

    // The side takes the point when it is empty or the point is strictly nearer to position; on a
    // tie the current point stays.
    static void Offer(std::optional<glm::vec3>& side, glm::vec3 point, glm::vec3 position);
};

} // namespace Field
