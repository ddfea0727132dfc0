/*
 * Builds interface pieces by creating child objects in the scene and adding components to them.
 * Rect and Stretched create an object with its rectangle, while Shape, Label and Bar dress an
 * object that already exists. Pill combines them into a root that draws the rim, a Face child and
 * a Caption inside the face, and returns pointers to those parts. AdSign takes that same struct to
 * add its badge and move the caption, so it runs after Pill.
 */
#include "ui/UIBuild.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "presentation/ButtonClickSFX.h"
#include "progress/LocaleExt.h"

namespace UI::UIBuild {

using Engine::Image;
using Engine::ImageShape;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Text;

RectTransform& Rect(Engine::Scene& scene, SceneObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size) {
    SceneObject& obj = scene.CreateObject(name, &parent);
    auto& rt = obj.AddComponent<RectTransform>();
    rt.AnchorAt(anchor);
    rt.AnchoredPosition = position;
    rt.SizeDelta = size;
    return rt;
}

RectTransform& Stretched(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                         glm::vec2 inset) {
    SceneObject& obj = scene.CreateObject(name, &parent);
    auto& rt = obj.AddComponent<RectTransform>();
    rt.Stretch();
    // The size is relative to the parent here, and the inset counts twice because it applies to
    // both sides: an inset of 4 makes the child 8 units smaller on each axis.
    rt.SizeDelta = -2.0f * inset;
    return rt;
}

Image& Shape(SceneObject& obj, ImageShape shape, const glm::vec4& color, float radius) {
    auto& img = obj.AddComponent<Image>();
    img.Shape = shape;
    img.Color = color;
    img.CornerRadius = radius;
    img.RaycastTarget = false;
    return img;
}

Text& Label(SceneObject& obj, float size, Engine::HorizontalAlign align, const glm::vec4& color) {
    auto& t = obj.AddComponent<Text>();
    t.Color = color;
    t.Settings.FontSize = size;
    t.Settings.Horizontal = align;
    t.Settings.WordWrap = false;
    t.Settings.AutoSize = true;
    // The look scales with the font size: at size 40 the text may shrink to 22, the outline is 2.8
    // wide and the shadow falls 2 right and 2.8 down.
    t.Settings.MinSize = size * 0.55f;
    t.OutlineColor = Outline;
    t.OutlineWidth = size * 0.07f;
    t.ShadowColor = Shadow;
    t.ShadowOffset = glm::vec2(size * 0.05f, -size * 0.07f);
    // Names and messages are written into this room during play, never a new one.
    t.ReserveText(96);
    return t;
}

Text& BoundLabel(SceneObject& obj, const char* key, float size, const glm::vec4& color) {
    Text& t = Label(obj, size, Engine::HorizontalAlign::Center, color);
    Progress::LocaleExt::Bind(t, key);
    return t;
}

Engine::Slider& Bar(Engine::Scene& scene, SceneObject& obj, const glm::vec4& track, float inset,
                    Image** fillImage) {
    // The height is read from the size delta, so obj must already have a RectTransform, and one
    // with a fixed height: on a stretched rectangle this would be only the difference from the
    // parent.
    const float h = obj.GetComponent<RectTransform>()->SizeDelta.y;
    Shape(obj, ImageShape::RoundedRectangle, track, h * 0.5f);
    RectTransform& area = Stretched(scene, obj, "Area", glm::vec2(inset));
    RectTransform& fillRect = Stretched(scene, area.Object(), "Fill");
    // The fill's radius is reduced by the inset so its ends run parallel to the track's: a 40-unit
    // bar with inset 4 has radius 20 outside and 16 inside.
    Image& img = Shape(fillRect.Object(), ImageShape::RoundedRectangle, White, h * 0.5f - inset);
    if (fillImage) *fillImage = &img;
    auto& slider = obj.AddComponent<Engine::Slider>();
    // The bar only displays a value; players cannot drag it.
    slider.Interactable = false;
    slider.FillRect = &fillRect;
    return slider;
}

PillButton Pill(Engine::Scene& scene, SceneObject& parent, const std::string& name, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size, const glm::vec4& face, float captionSize) {
    PillButton out;
    out.Root = &Rect(scene, parent, name, anchor, position, size);
    SceneObject& root = out.Root->Object();
    // The rim: the face's colour darkened, showing below it as the button's edge.
    const glm::vec4 rim(face.r * 0.62f, face.g * 0.62f, face.b * 0.62f, face.a);
    Image& rimImage = Shape(root, ImageShape::RoundedRectangle, rim, size.y * 0.5f);
    // Shape switches this off, so the rim, which spans the whole pill, has to switch it back on to
    // receive presses.
    rimImage.RaycastTarget = true;
    RectTransform& faceRect = Stretched(scene, root, "Face");
    // The face is 12 units shorter than the root and raised by 6, so the top edges meet and all 12
    // units of rim show below. On a pill 120 high the face is 108 high, with radius 54.
    faceRect.SizeDelta = glm::vec2(0.0f, -12.0f);
    faceRect.AnchoredPosition = glm::vec2(0.0f, 6.0f);
    out.Face = &Shape(faceRect.Object(), ImageShape::RoundedRectangle, face, (size.y - 12.0f) * 0.5f);
    RectTransform& caption = Stretched(scene, faceRect.Object(), "Caption", glm::vec2(size.y * 0.35f, 4.0f));
    out.Caption = &Label(caption.Object(), captionSize);
    auto& button = root.AddComponent<Engine::Button>();
    Presentation::ButtonClickSFX::Equip(root);
    // Pressing darkens the whole pill, rim and face alike.
    button.TargetGraphic = out.Face;
    out.Button = &button;
    return out;
}

// The play sign that marks a button as an advert.
void AdSign(Engine::Scene& scene, PillButton& pill) {
    RectTransform& badge =
        Rect(scene, pill.Face->Object(), "AdSign", {0.0f, 0.5f}, {34.0f, 0.0f}, {78.0f, 78.0f});
    Shape(badge.Object(), ImageShape::Ellipse, glm::vec4(1.0f, 1.0f, 1.0f, 0.95f));
    RectTransform& play = Rect(scene, badge.Object(), "Play", {0.5f, 0.5f}, {4.0f, 0.0f}, {30.0f, 34.0f});
    // The triangle copies the face's colour at this moment, so a face tinted later no longer
    // matches its sign.
    Shape(play.Object(), ImageShape::Triangle, pill.Face->Color);
    // The caption keeps clear of the sign.
    RectTransform* caption = pill.Caption->Object().GetComponent<RectTransform>();
    // Narrowing by 80 about the centre and moving 50 right shifts the left edge by 90 and the
    // right edge by 10. Both changes add to the current values, so call this once per pill.
    caption->SizeDelta.x -= 80.0f;
    caption->AnchoredPosition.x += 50.0f;
}

} // namespace UI::UIBuild
