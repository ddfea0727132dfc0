/*
 * Turns the sizes of an element's children into positions along one line. ContentLength adds up
 * their SizeDelta along the axis; Arrange uses that sum to find where the line starts, then moves
 * a cursor from child to child, writing anchors, size and position back to each. Both walk the
 * children through ForEachPlaced, so they agree on which ones count.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// The children that take room: active, with a rectangle.
template <class F> void ForEachPlaced(const SceneObject& obj, F&& f) {
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
        SceneObject& child = obj.Child(i);
        if (!child.ActiveSelf()) continue;
        if (auto* rt = child.GetComponent<RectTransform>()) f(*rt);
    }
}
} // namespace

float LayoutGroup::ContentLength() const {
    const bool row = Direction == Axis::Horizontal;
    float length = 0.0f;
    int count = 0;
    ForEachPlaced(Object(), [&](RectTransform& rt) {
        length += row ? rt.SizeDelta.x : rt.SizeDelta.y;
        ++count;
    });
    // Three children with Spacing 10 add 20; one child or none adds nothing.
    if (count > 1) length += Spacing * static_cast<float>(count - 1);
    return length + (row ? PaddingLeft + PaddingRight : PaddingTop + PaddingBottom);
}

void LayoutGroup::Arrange(glm::vec2 size) const {
    const bool row = Direction == Axis::Horizontal;
    const glm::vec2 lo{PaddingLeft, PaddingBottom};
    const glm::vec2 room = size - glm::vec2(PaddingLeft + PaddingRight, PaddingTop + PaddingBottom);
    // In a column 200 high, with padding 10 at both ends and 100 of content, ChildAlignment.y 0.5
    // starts the cursor at 10 + 180 - 40 = 150.
    const float content = ContentLength() - (row ? PaddingLeft + PaddingRight : PaddingTop + PaddingBottom);
    // Along the line: a row starts at the left, a column at the top.
    float cursor = row ? lo.x + (room.x - content) * ChildAlignment.x
                       : lo.y + room.y - (room.y - content) * (1.0f - ChildAlignment.y);
    ForEachPlaced(Object(), [&](RectTransform& rt) {
        // Anchored at the element's bottom-left corner, placed by the child's centre.
        rt.AnchorMin = rt.AnchorMax = glm::vec2(0.0f);
        glm::vec2 childSize = rt.SizeDelta;
        // Changes only the size across the line, so the content length measured above still holds.
        if (StretchAcross) (row ? childSize.y : childSize.x) = row ? room.y : room.x;
        rt.SizeDelta = childSize;
        glm::vec2 centre;
        if (row) {
            centre.x = cursor + childSize.x * 0.5f;
            centre.y = lo.y + (room.y - childSize.y) * ChildAlignment.y + childSize.y * 0.5f;
            cursor += childSize.x + Spacing;
        } else {
            centre.y = cursor - childSize.y * 0.5f;
            centre.x = lo.x + (room.x - childSize.x) * ChildAlignment.x + childSize.x * 0.5f;
            cursor -= childSize.y + Spacing;
        }
        // Moves from centre to pivot: pivot (0, 0), size (100, 40) and centre (80, 50) give (30,
        // 30).
        rt.AnchoredPosition = centre - (glm::vec2(0.5f) - rt.Pivot) * childSize;
    });
}

} // namespace Engine
