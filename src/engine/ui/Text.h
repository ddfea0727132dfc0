#pragma once
// A text label drawn with its canvas's font atlas. Outlines are drawn from the
// same distance field, grown by OutlineWidth, beneath the letters; a drop
// shadow is the letters (with their outline) again, offset and beneath both.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace Engine {

class Text : public Graphic {
public:
    Text() { RaycastTarget = false; }

    void SetText(std::string_view text) { _text.assign(text); }
    const std::string& GetText() const { return _text; }
    // Room for texts of up to bytes bytes, so later SetText calls allocate nothing.
    void ReserveText(std::size_t bytes) { _text.reserve(bytes); }

    TextSettings Settings;
    glm::vec4 OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float OutlineWidth = 0.0f; // canvas units; 0: no outline
    // Drop shadow: a transparent colour draws none. The offset is in canvas
    // units (y up), so a shadow falls the same way whatever the element's scale.
    glm::vec4 ShadowColor{0.0f};
    glm::vec2 ShadowOffset{3.0f, -4.0f};

    // The layout of the last draw (caret placement, preferred sizes).
    const TextLayout& LastLayout() const { return _layout; }
    // Lays the text out now in the element's rectangle, its font size times
    // textScale. A text made larger than designed shrinks to fit its
    // rectangle, never below its designed size (nor below MinSize when it
    // shrinks anyway), so what fits as designed fits at every text size.
    const TextLayout& LayoutNow(FontAtlas& font, glm::vec2 rectSize, float textScale = 1.0f);
    // The settings a layout at this text size uses.
    static TextSettings Scaled(const TextSettings& designed, float textScale);

    void Populate(const GraphicContext& context) override;

private:
    std::string _text;
    TextLayout _layout;
};

} // namespace Engine
