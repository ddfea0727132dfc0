#pragma once
// A drawn shape: rectangle, rounded rectangle, ellipse or ring, optionally
// showing only part of itself (fill amount) for bars, timers and rings. A
// rectangle may show a sprite instead of a flat colour.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace Engine {

// Stars (five points, upwards) and triangles (pointing right, a play sign)
// take no fill.
enum class ImageShape : unsigned char { Rectangle, RoundedRectangle, Ellipse, Ring, Star, Triangle };
// Horizontal and vertical fills suit bars (any shape but rings); radial fills
// sweep round the centre (any shape; rings always fill radially).
enum class FillMethod : unsigned char { None, Horizontal, Vertical, Radial };
// Where the fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial any.
enum class FillOrigin : unsigned char { Bottom, Right, Top, Left };

class Image : public Graphic {
public:
    ImageShape Shape = ImageShape::Rectangle;
    float CornerRadius = 0.0f;   // rounded rectangles, canvas units
    float RingThickness = 10.0f; // rings, canvas units
    FillMethod Fill = FillMethod::None;
    float FillAmount = 1.0f; // 0..1
    FillOrigin Origin = FillOrigin::Left;
    bool FillClockwise = true; // radial fills
    Sprite Picture;            // shown by rectangles when it has a texture

    void Populate(const GraphicContext& context) override;

private:
    void PopulateRing(const GraphicContext& c, const glm::vec4& color);
    std::vector<glm::vec2> _poly, _scratch, _pieces, _outer, _inner;
};

} // namespace Engine
