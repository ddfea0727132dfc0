#pragma once
// The pieces every screen of the game scene is put together from, with the
// house look: rectangles anchored in their parent, shapes drawn with the
// glyph atlas's solid block, white labels with a dark outline and a soft drop
// shadow, rounded bars and pill buttons. Sizes are canvas units of the
// 1080 x 1920 reference.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace Engine {
class Button;
class RectTransform;
class Scene;
class SceneObject;
class Slider;
} // namespace Engine

namespace UI::UIBuild {

// ---- the house palette
inline const glm::vec4 White{1.0f};
inline const glm::vec4 Gold{1.0f, 0.83f, 0.27f, 1.0f};
inline const glm::vec4 Shadow{0.0f, 0.0f, 0.0f, 0.5f};
inline const glm::vec4 Outline{0.1f, 0.1f, 0.12f, 1.0f};
inline const glm::vec4 FieldGreen{0.16f, 0.36f, 0.2f, 1.0f};
inline const glm::vec4 Cover{0.0f, 0.0f, 0.0f, 0.55f};

// A child rectangle anchored (and pivoted) at anchor of its parent.
Engine::RectTransform& Rect(Engine::Scene& scene, Engine::SceneObject& parent, const std::string& name,
                            glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A child rectangle filling its parent, inset on every side.
Engine::RectTransform& Stretched(Engine::Scene& scene, Engine::SceneObject& parent, const std::string& name,
                                 glm::vec2 inset = glm::vec2(0.0f));
// A shape that lets presses pass.
Engine::Image& Shape(Engine::SceneObject& obj, Engine::ImageShape shape, const glm::vec4& color,
                     float radius = 0.0f);
// A label with the house look: white letters, a dark outline that thickens
// them, and a soft drop shadow; shrinks to fit its rectangle.
Engine::Text& Label(Engine::SceneObject& obj, float size,
                    Engine::HorizontalAlign align = Engine::HorizontalAlign::Center,
                    const glm::vec4& color = White);
// A label showing the text of a locale key.
Engine::Text& BoundLabel(Engine::SceneObject& obj, const char* key, float size,
                         const glm::vec4& color = White);
// A rounded bar on obj (which has its rect): a track and a fill the slider
// stretches to its value; fillImage receives the fill to tint.
Engine::Slider& Bar(Engine::Scene& scene, Engine::SceneObject& obj, const glm::vec4& track, float inset,
                    Engine::Image** fillImage);

// A pill button named name: a darker rim below a coloured face, and a caption
// child "Caption" the button's label goes in.
struct PillButton {
    Engine::RectTransform* Root = nullptr;
    Engine::Button* Button = nullptr;
    Engine::Image* Face = nullptr;
    Engine::Text* Caption = nullptr;
};
PillButton Pill(Engine::Scene& scene, Engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size, const glm::vec4& face, float captionSize);
// The play sign that marks a pill as an advert, at the face's left; the caption moves clear of it.
void AdSign(Engine::Scene& scene, PillButton& pill);

} // namespace UI::UIBuild
