/*
 * Checks a UI canvas from layout to mesh: how it scales to the screen, where anchored rectangles
 * land, and what geometry and draw batches Build produces. The tests assemble a small scene
 * through the Ui fixture, set fields directly on its components, then read computed rectangles or
 * the built mesh. Expected positions are in canvas units with a bottom-left origin; at the 1080 x
 * 1920 reference size the centre is (540, 960), where elements with untouched anchors sit. Since
 * the mesh comes from Build, the tests call it again after the changes they want to measure.
 */
#include "engine/ui/Canvas.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {
// Member order matters: the scene takes the loop, the root comes from the scene and the canvas
// from the root. Destruction runs in reverse, so the scene goes before the loop it was given.
struct Ui {
    AppLoop loop;
    Scene scene{loop};
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();

    // The default screen is half the reference both ways, so the scale is 0.5 and the canvas still
    // measures 1080 x 1920.
    explicit Ui(glm::ivec2 screen = {540, 960}) { canvas.SetScreenSize(screen); }

    // Without a parent the element hangs directly under the canvas root.
    RectTransform& Add(const char* name, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : &root);
        return o.AddComponent<RectTransform>();
    }
};

// Bounding box of the opaque vertices of a mesh.
UIRect SolidBounds(const UIMesh& mesh) {
    // The limits start inverted so that the first opaque vertex sets both. A mesh with none
    // returns Min at 1e9 and a negative size, which no position check here would accept.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.Vertices()) {
        // Leaves out faded vertices, so a translucent rim cannot widen the measured box.
        if (v.Color[3] < 250) continue;
        lo = glm::min(lo, glm::vec2(v.Position));
        hi = glm::max(hi, glm::vec2(v.Position));
    }
    return {lo, hi - lo};
}
} // namespace

TEST(Canvas, ScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        glm::ivec2 Screen;
        // 0 follows the width ratio alone and 1 the height ratio alone. Between them the mix is
        // geometric: 1080 x 960 has ratios 1 and 0.5, and a match of 0.5 gives sqrt(1 * 0.5) =
        // 0.7071, not the average 0.75.
        float Match;
        float Scale;
    };
    for (const Case c :
         {Case{{1080, 1920}, 0.5f, 1.0f}, Case{{540, 960}, 0.5f, 0.5f}, Case{{540, 960}, 0.0f, 0.5f},
          Case{{1080, 960}, 0.0f, 1.0f}, Case{{1080, 960}, 1.0f, 0.5f}, Case{{1080, 960}, 0.5f, 0.70710678f},
          Case{{2160, 1920}, 0.5f, 1.41421356f}}) {
        Ui ui(c.Screen);
        ui.canvas.MatchWidthOrHeight = c.Match;
        EXPECT_NEAR(ui.canvas.ScaleFactor(), c.Scale, 1e-4f)
            << c.Screen.x << "x" << c.Screen.y << " match " << c.Match;
        // Canvas size times scale has to give the screen back: 1080 x 960 at 0.7071 is a canvas of
        // about 1527 x 1358 units.
        const glm::vec2 size = ui.canvas.Size();
        EXPECT_NEAR(size.x * c.Scale, c.Screen.x, 1e-2f);
        EXPECT_NEAR(size.y * c.Scale, c.Screen.y, 1e-2f);
    }
}

TEST(Canvas, AnchorsPlaceElementsAndKeepThemThroughAResize) {
    Ui ui({540, 960});
    // A bar stretched along the top, 40 units in from each side, 140 high.
    RectTransform& bar = ui.Add("bar");
    bar.AnchorMin = {0, 1};
    bar.AnchorMax = {1, 1};
    bar.Pivot = {0.5f, 1};
    // Where the anchors span a range, SizeDelta is added to that span: 1080 - 80 = 1000 wide.
    // Vertically both anchors are at 1, so 140 is the height itself.
    bar.SizeDelta = {-80, 140};
    bar.AnchoredPosition = {0, -20};
    // A button in the bottom-right corner, and a child centred in the bar.
    RectTransform& corner = ui.Add("corner");
    corner.AnchorAt({1, 0});
    corner.AnchoredPosition = {-30, 30};
    corner.SizeDelta = {200, 100};
    RectTransform& label = ui.Add("label", &bar.Object());
    label.SizeDelta = {300, 60};

    EXPECT_EQ(bar.Size(), glm::vec2(1000, 140));
    EXPECT_EQ(bar.CanvasPosition(), glm::vec2(540, 1900));
    EXPECT_EQ(corner.CanvasPosition(), glm::vec2(1050, 30));
    // The label keeps its default anchors and so follows the bar's centre: the bar runs from y
    // 1760 to 1900, and its middle is 1830.
    EXPECT_EQ(label.CanvasPosition(), glm::vec2(540, 1830));

    // A wider window: the canvas grows, the bar stretches, the corner stays in its corner.
    ui.canvas.SetScreenSize({960, 960});
    // The new size is read back instead of written as numbers, so these checks hold whatever match
    // value the canvas has by default.
    const glm::vec2 size = ui.canvas.Size();
    EXPECT_NEAR(bar.Size().x, size.x - 80.0f, 1e-3f);
    EXPECT_NEAR(bar.CanvasPosition().y, size.y - 20.0f, 1e-3f);
    EXPECT_NEAR(corner.CanvasPosition().x, size.x - 30.0f, 1e-3f);
    EXPECT_NEAR(label.CanvasPosition().x, size.x * 0.5f, 1e-3f);

    // Screen pixels to a rectangle's own space (bottom-left origin, through the scale).
    glm::vec2 local;
    ASSERT_TRUE(corner.ScreenPointToLocalPoint(
        ui.canvas.CanvasToScreen(corner.CanvasPosition() + glm::vec2(5, -7)), local));
    EXPECT_NEAR(local.x, 5.0f, 1e-3f);
    EXPECT_NEAR(local.y, -7.0f, 1e-3f);
}

TEST(Canvas, TransformScaleAndTurnApplyAboutThePivot) {
    Ui ui({1080, 1920});
    RectTransform& r = ui.Add("r");
    r.SizeDelta = {100, 50};
    // Half extents of 50 x 25 double to 100 x 50, which puts an x offset of 95 inside and 105
    // outside.
    r.GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(r.ContainsCanvasPoint({540 + 95, 960})); // inside only because of the scale
    EXPECT_FALSE(r.ContainsCanvasPoint({540 + 105, 960}));
    r.GetTransform().SetLocalScale({1, 1, 1});
    // The scale is back at 1 first, so only the turn counts: half extents become 25 across and 50
    // up, and the same 45 units are inside vertically but outside sideways.
    r.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(r.ContainsCanvasPoint({540, 960 + 45})); // now tall
    EXPECT_FALSE(r.ContainsCanvasPoint({540 + 45, 960}));
}

TEST(Canvas, FillsCutShapesWhereTheyShould) {
    Ui ui({1080, 1920});
    RectTransform& r = ui.Add("bar");
    // Centred, the bar covers x 340 to 740 and y 910 to 1010. A quarter fill is 100 units: 340 to
    // 440 from the left, 640 to 740 from the right.
    r.SizeDelta = {400, 100};
    auto& img = r.Object().AddComponent<Image>();
    img.Shape = ImageShape::RoundedRectangle;
    img.CornerRadius = 20;

    img.Fill = FillMethod::Horizontal;
    img.FillAmount = 0.25f;
    UIRect b = SolidBounds(ui.canvas.Build());
    EXPECT_NEAR(b.Min.x, 340.0f, 0.01f);
    EXPECT_NEAR(b.Max().x, 440.0f, 0.01f);
    img.Origin = FillOrigin::Right;
    b = SolidBounds(ui.canvas.Build());
    EXPECT_NEAR(b.Min.x, 640.0f, 0.01f);

    img.Fill = FillMethod::Vertical;
    img.Origin = FillOrigin::Top;
    // Half of 100 units measured down from the top edge at 1010 leaves 960 to 1010.
    img.FillAmount = 0.5f;
    b = SolidBounds(ui.canvas.Build());
    EXPECT_NEAR(b.Min.y, 960.0f, 0.01f);
    EXPECT_NEAR(b.Max().y, 1010.0f, 0.01f);

    // A quarter of a disc clockwise from the top is the upper right quadrant.
    img.Shape = ImageShape::Ellipse;
    r.SizeDelta = {200, 200};
    img.Fill = FillMethod::Radial;
    img.Origin = FillOrigin::Top;
    img.FillClockwise = true;
    img.FillAmount = 0.25f;
    b = SolidBounds(ui.canvas.Build());
    EXPECT_NEAR(b.Min.x, 540.0f, 0.01f);
    EXPECT_NEAR(b.Min.y, 960.0f, 0.01f);
    EXPECT_NEAR(b.Max().x, 640.0f, 0.5f);
    // Three quarters: everything but the upper left quadrant.
    img.FillAmount = 0.75f;
    b = SolidBounds(ui.canvas.Build());
    EXPECT_NEAR(b.Min.x, 440.0f, 0.5f);
    EXPECT_NEAR(b.Min.y, 860.0f, 0.5f);
    // Three quadrants already reach all four sides of the disc's box, so the bounds cannot reveal
    // a wrongly filled fourth. The vertices are searched instead, with a 5 unit margin that
    // ignores those on the cut lines.
    bool upperLeft = false;
    for (const auto& v : ui.canvas.Build().Vertices())
        if (v.Color[3] > 250 && v.Position.x < 535.0f && v.Position.y > 965.0f) upperLeft = true;
    EXPECT_FALSE(upperLeft);

    img.FillAmount = 0.0f;
    EXPECT_TRUE(ui.canvas.Build().Indices().empty());
}

TEST(Canvas, ShapesAndTextShareOneBatchUntilAMaskClips) {
    // Declared before the Ui because the canvas is handed a pointer to it; the font is then
    // destroyed last.
    FontAtlas font(FontAtlas::DefaultFontFiles());
    Ui ui({1080, 1920});
    ui.canvas.SetFont(&font);
    RectTransform& panel = ui.Add("panel");
    panel.SizeDelta = {600, 200};
    panel.Object().AddComponent<Image>().Shape = ImageShape::RoundedRectangle;
    RectTransform& label = ui.Add("label", &panel.Object());
    label.Stretch();
    label.Object().AddComponent<Text>().SetText("Жатва 收获");
    const UIMesh& m = ui.canvas.Build();
    // The rounded panel has to draw from the font atlas in distance field mode too, since a
    // different texture or mode would need a second batch.
    ASSERT_EQ(m.Batches().size(), 1u);
    EXPECT_EQ(m.Batches()[0].BatchTexture, &font.AtlasTexture());
    EXPECT_EQ(m.Batches()[0].Mode, TextureMode::DistanceField);

    panel.Object().AddComponent<RectMask>();
    RectTransform& spill = ui.Add("spill", &panel.Object());
    spill.SizeDelta = {2000, 50};
    spill.Object().AddComponent<Image>();
    RectTransform& after = ui.Add("after");
    after.Object().AddComponent<Image>();
    const UIMesh& m2 = ui.canvas.Build();
    // The clip is the panel's rectangle, 240 to 840 by 860 to 1060, and not the 2000 units of the
    // spilling child. The element outside the panel must not inherit it, which is why a second
    // batch starts.
    ASSERT_EQ(m2.Batches().size(), 2u);
    EXPECT_TRUE(m2.Batches()[0].Clipped);
    EXPECT_EQ(m2.Batches()[0].Clip.Min, glm::vec2(240, 860));
    EXPECT_EQ(m2.Batches()[0].Clip.Size, glm::vec2(600, 200));
    EXPECT_FALSE(m2.Batches()[1].Clipped);

    // Inactive objects and disabled graphics draw nothing.
    panel.Object().SetActive(false);
    // Two different ways to vanish: the inactive panel takes its children with it, while this
    // object stays active and only its image is switched off.
    after.Object().GetComponent<Image>()->SetEnabled(false);
    EXPECT_TRUE(ui.canvas.Build().Indices().empty());
}

// The canvas's text size grows every text where there is room and shrinks it
// back to fit where there is none, never below its designed size.
TEST(Canvas, TextScaleGrowsTextsThatHaveRoomAndFitsTheRest) {
    FontAtlas font(FontAtlas::DefaultFontFiles());
    struct Case {
        const char* name;
        glm::vec2 rect;
        bool autoSize;
        // 0 stands for "no exact size", and the range checks below run instead. For the tight
        // case, 60 would need about 225 x 72 units in a 200 x 60 rectangle, so the height settles
        // it near 50.
        float expectedSize; // font size used at 150 % of 40
    };
    // "Harvest" at 40 is about 150 units wide and 48 high.
    for (const Case& c :
         {Case{"room to grow", {800, 200}, false, 60.0f}, Case{"tight, fixed size", {200, 60}, false, 0.0f},
          Case{"no room even as designed", {60, 20}, false, 40.0f},
          Case{"shrinks anyway", {60, 20}, true, 0.0f}}) {
        SCOPED_TRACE(c.name);
        Ui ui({1080, 1920});
        ui.canvas.SetFont(&font);
        ui.canvas.TextScale = 1.5f;
        RectTransform& r = ui.Add("label");
        r.SizeDelta = c.rect;
        Text& t = r.Object().AddComponent<Text>();
        t.SetText("Harvest");
        t.Settings.FontSize = 40.0f;
        t.Settings.WordWrap = false;
        t.Settings.AutoSize = c.autoSize;
        t.Settings.MinSize = 10.0f;
        // Laid out directly from the text's settings, without the canvas and its TextScale, to
        // give the width at the designed size as a yardstick.
        TextLayout designed;
        designed.Layout(font, "Harvest", t.Settings, c.rect);
        const float designedWidth = designed.ContentSize().x;
        ui.canvas.Build();
        const TextLayout& drawn = t.LastLayout();
        if (c.expectedSize > 0.0f) {
            EXPECT_FLOAT_EQ(drawn.UsedFontSize(), c.expectedSize);
        } else {
            // Between the designed size (or below, when it shrinks anyway) and 150 %, and inside the
            // rectangle.
            EXPECT_LT(drawn.UsedFontSize(), 60.0f);
            // With AutoSize the text may go below 40: 60 units of width against about 150 leaves a
            // size near 16, still above MinSize.
            if (!c.autoSize) {
                EXPECT_GT(drawn.UsedFontSize(), 40.0f);
            }
            EXPECT_LE(drawn.ContentSize().x, c.rect.x + 0.01f);
            EXPECT_LE(drawn.ContentSize().y, c.rect.y + 0.01f);
        }
        // Proves that the glyphs really grew and not just the reported size: about 150 units
        // become 225.
        if (c.expectedSize == 60.0f) {
            EXPECT_NEAR(drawn.ContentSize().x, designedWidth * 1.5f, 1.0f);
        }
    }
}
