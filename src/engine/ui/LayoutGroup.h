#pragma once
// Places the active children of its element in a row (Horizontal, left to
// right) or a column (Vertical, top to bottom) with padding and spacing, each
// child keeping its own size; inactive children take no room, so hiding one
// closes the gap. The canvas arranges a group each time it lays the interface
// out, before it visits the children, so tweens of a child's scale never move
// its neighbours.
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace Engine {

class LayoutGroup : public Behaviour {
public:
    enum class Axis : unsigned char { Horizontal, Vertical };

    Axis Direction = Axis::Horizontal;
    // Canvas units between neighbours.
    float Spacing = 0.0f;
    // Room kept inside the element's edges.
    float PaddingLeft = 0.0f, PaddingRight = 0.0f, PaddingTop = 0.0f, PaddingBottom = 0.0f;
    // Where the row or column sits in the room left (0..1 each: x from the
    // left, y from the bottom); also how each child sits across the line.
    glm::vec2 ChildAlignment{0.5f, 0.5f};
    // Children take the whole room across the line (their height in a row, width in a column).
    bool StretchAcross = false;

    // Places the children for an element of this size (canvas units).
    void Arrange(glm::vec2 size) const;
    // Length of the row or column along its axis, padding included.
    float ContentLength() const;
};

} // namespace Engine
