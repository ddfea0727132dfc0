/*
 * Builds the skin screen from code: scene objects, their components and the pointers that
 * SkinScreen and HarvesterPreview work through. Build makes the 3-D strip first, because the
 * band's drag area needs a pointer to it, then the screen's logic, then the header, band and
 * footer, each filling in its share of the SkinScreen fields. The logic objects sit under
 * behaviours while the visible parts hang under the canvas and a separate world object, so hiding
 * a visible part leaves its logic active. Canvas heights and the camera's viewport come from the
 * same two fractions and so stay aligned.
 */
#include "ui/SkinScreen/SkinScreenBuild.h"

#include "ui/SkinScreen/HarvesterCellView3D.h"
#include "ui/SkinScreen/HarvesterPreview.h"
#include "ui/SkinScreen/SkinScreen.h"
#include "ui/SkinScreen/SkinStripDragArea.h"
#include "ui/UIBuild.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/LocaleExt.h"

namespace UI::SkinScreens {

namespace {

using Engine::Image;
using Engine::ImageShape;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Text;
using UIBuild::Gold;
using UIBuild::Rect;
using UIBuild::Shape;
using UIBuild::Stretched;
using UIBuild::White;

// ---- the designers' values: colours, sizes (canvas units of the 1080 x 1920 reference), the world

const glm::vec4 Band{0.09f, 0.14f, 0.22f, 1.0f};
const glm::vec4 BandEdge{1.0f, 0.83f, 0.27f, 0.85f};
const glm::vec4 RoundFace{0.12f, 0.16f, 0.24f, 0.85f};
const glm::vec4 SelectGreen{0.35f, 0.78f, 0.25f, 1.0f};
const glm::vec4 PlateBack{1.0f, 1.0f, 1.0f, 0.1f};
const glm::vec4 Invisible{1.0f, 1.0f, 1.0f, 0.0f};
const glm::vec4 Showroom{0.55f, 0.74f, 0.86f, 1.0f};
const glm::vec4 LockedGrey{0.2f, 0.22f, 0.27f, 1.0f};
const glm::vec4 Dimmed{0.8f, 0.8f, 0.8f, 1.0f};
const glm::vec4 LockedButton{0.46f, 0.5f, 0.58f, 1.0f};

// The glyphs are private-use code points, so the labels' font has to contain them.
constexpr const char* GlyphClose = "\uf00d";
constexpr const char* GlyphLeft = "\uf053";
constexpr const char* GlyphRight = "\uf054";
constexpr const char* GlyphLock = "\uf023";
constexpr const char* GlyphCheck = "\uf00c";
constexpr const char* GlyphBrush = "\uf1fc";
constexpr const char* GlyphBolt = "\uf0e7";

constexpr float Reference = 1920.0f;
// The part above the viewport: (1 - 0.88) * 1920 = 230.4 canvas units.
constexpr float HeaderHeight = (1.0f - SkinScreenBuild::ViewportTop) * Reference;
// The part below the viewport: 0.30 * 1920 = 576 canvas units.
constexpr float FooterHeight = SkinScreenBuild::ViewportBottom * Reference;

// Cells 12 units apart on stands a harvester fits on; the camera in front and above, so the
// neighbouring stands peek in at the sides.
constexpr float CellSpacing = 12.0f;
// Applied to x and z only, so the stand grows wider without growing taller.
constexpr float StandScale = 2.5f;
// The strip's world lies 1000 units along x; the camera's position and target are both offset from
// this point, so moving it moves the whole set together.
const glm::vec3 WorldOrigin{1000.0f, 0.0f, 0.0f};
// Relative to WorldOrigin. The camera stands 6.2 units above its target and 22.5 away along z, so
// it looks down at about 15 degrees.
const glm::vec3 CameraOffset{0.0f, 8.6f, -22.5f};
const glm::vec3 CameraLooksAt{0.0f, 2.4f, 0.0f};
constexpr float CameraFov = 30.0f;

Text& SkinGlyph(SceneObject& obj, const char* glyph, float size, const glm::vec4& color = White) {
    Text& t = UIBuild::Label(obj, size, Engine::HorizontalAlign::Center, color);
    t.SetText(glyph);
    return t;
}

// Inset and glyph follow the size: a 140 button passes 28 as the glyph's inset and 64.4 as its
// font size. The ellipse is both the raycast target and the graphic the button tints.
Engine::Button& SkinRoundButton(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                                glm::vec2 anchor, glm::vec2 position, float size, const char* glyph) {
    RectTransform& root = Rect(scene, parent, name, anchor, position, {size, size});
    Image& face = Shape(root.Object(), ImageShape::Ellipse, RoundFace);
    face.RaycastTarget = true;
    RectTransform& glyphRect = Stretched(scene, root.Object(), "Glyph", glm::vec2(size * 0.2f));
    SkinGlyph(glyphRect.Object(), glyph, size * 0.46f, Gold);
    auto& button = root.Object().AddComponent<Engine::Button>();
    button.TargetGraphic = &face;
    return button;
}

// ---- the world

Engine::MeshRenderer* SkinLayerModel(SceneObject& obj, const Engine::ModelLibrary* models,
                                     const std::string& model) {
    // Without a library or a matching model the object stays in place but gets no renderer, and
    // the caller receives null.
    const Engine::Model* m = models ? models->Find(model) : nullptr;
    if (!m) return nullptr;
    auto& r = obj.AddComponent<Engine::MeshRenderer>();
    r.SetModel(*m);
    // Puts the model on the layer that the preview camera's culling mask selects; on another layer
    // that camera would skip it.
    r.Layer = SkinScreenBuild::PreviewLayer;
    r.CastShadows = false;
    r.ReceiveShadows = false;
    return &r;
}

void RegisterCell(Engine::Scene& scene, const SkinScreenBuild::Content& content) {
    Engine::TemplateRegistry& templates = scene.Templates();
    // Registers once per registry. A later call returns here, so cells keep using the content
    // captured the first time.
    if (templates.Has(SkinScreenBuild::CellTemplate)) return;
    templates.Register(
        SkinScreenBuild::CellTemplate,
        [content](Engine::Scene& s, const nlohmann::json&, SceneObject* parent) -> SceneObject& {
            SceneObject& root = s.CreateObject("SkinCell", parent);
            SceneObject& stand = s.CreateObject("Stand", &root);
            SkinLayerModel(stand, content.Models, SkinScreenBuild::StandModel);
            stand.GetTransform().SetLocalScale(glm::vec3(StandScale, 1.0f, StandScale));
            SceneObject& model = s.CreateObject("Model", &root);
            // The reel is a child of the model object, so it follows whatever the cell does to
            // _modelRoot.
            SceneObject& reel = s.CreateObject("Reel", &model);
            reel.GetTransform().SetLocalPosition(content.ReelPosition);
            auto& cell = root.AddComponent<HarvesterCellView3D>();
            cell._modelRoot = &model.GetTransform();
            // Null when the reel's model is not found, as in tools that pass no model library.
            cell._reel = SkinLayerModel(reel, content.Models, "reel");
            cell._scale = glm::vec3(1.0f);
            cell._smallReelScale = content.SmallReel;
            cell._bigReelScale = content.BigReel;
            cell._models = content.Models;
            cell._colorSlot = content.ColorSlot;
            cell._layer = SkinScreenBuild::PreviewLayer;
            return root;
        });
}

HarvesterPreview& BuildStrip(Engine::Scene& scene, SceneObject& behaviours,
                             const SkinScreenBuild::Content& content) {
    // The template has to exist before the strip creates cells from the name it gets in
    // NodePrefab.
    RegisterCell(scene, content);
    SceneObject& world = scene.CreateObject("SkinPreviewWorld");
    world.GetTransform().SetPosition(WorldOrigin);
    SceneObject& centre = scene.CreateObject("Centre", &world);
    SceneObject& carrier = scene.CreateObject("Cells", &world);

    SceneObject& camera = scene.CreateObject("SkinPreviewCamera", &world);
    auto& cam = camera.AddComponent<Engine::CameraComponent>();
    Engine::Camera& settings = cam.Settings();
    // Restricts this camera to the strip's layer, so the rest of the scene stays out of its
    // picture.
    settings.CullingMask = Engine::RenderLayer::Bit(SkinScreenBuild::PreviewLayer);
    // Given as x, y, width, height: the band starts at 0.30 and is 0.88 - 0.30 = 0.58 of the
    // screen high.
    settings.Viewport = {0.0f, SkinScreenBuild::ViewportBottom, 1.0f,
                         SkinScreenBuild::ViewportTop - SkinScreenBuild::ViewportBottom};
    settings.ClearColor = Showroom;
    settings.FieldOfView = CameraFov;
    // Over the menu's picture, under the interface.
    settings.Depth = 0.8f;
    settings.RenderShadows = false;
    // Position first, then LookAt, since the direction depends on where the camera stands.
    camera.GetTransform().SetPosition(WorldOrigin + CameraOffset);
    camera.GetTransform().LookAt(WorldOrigin + CameraLooksAt);

    // Kept outside world, so switching world off does not deactivate the preview's own component.
    SceneObject& logic = scene.CreateObject("SkinPreview", &behaviours);
    auto& strip = logic.AddComponent<HarvesterPreview>();
    strip._root = &world;
    strip._skinsList = content.Skins;
    strip.NodePrefab = SkinScreenBuild::CellTemplate;
    strip.CenterPoint = &centre.GetTransform();
    strip.NodesRoot = &carrier.GetTransform();
    strip.DistanceBetweenNodes = CellSpacing;
    // The strip takes ownership of this material, which is created here for its locked look.
    strip.OwnLockedMaterial(std::make_unique<Engine::Material>("SkinLocked", Engine::ShaderKind::Lit,
                                                               Engine::BlendMode::Opaque, LockedGrey));
    // Cells, stands and camera start switched off together, as all of them hang under world.
    world.SetActive(false);
    return strip;
}

// ---- the canvas

void BuildHeader(Engine::Scene& scene, SceneObject& root, SkinScreen& screen) {
    RectTransform& header = Rect(scene, root, "Header", {0.5f, 1.0f}, {}, {1080.0f, HeaderHeight});
    // Makes the header take pointer hits itself instead of letting them through to what lies
    // behind.
    Shape(header.Object(), ImageShape::Rectangle, Band).RaycastTarget = true;
    RectTransform& edge = Rect(scene, header.Object(), "Edge", {0.5f, 0.0f}, {0.0f, -6.0f}, {1080.0f, 12.0f});
    Shape(edge.Object(), ImageShape::Rectangle, BandEdge);
    RectTransform& title =
        Rect(scene, header.Object(), "Title", {0.5f, 0.5f}, {0.0f, -4.0f}, {640.0f, 130.0f});
    Text& titleText = UIBuild::BoundLabel(title.Object(), "skinsTitle", 92.0f, Gold);
    screen._closeSkinScreenBtn =
        &SkinRoundButton(scene, header.Object(), "Close", {1.0f, 0.5f}, {-40.0f, 0.0f}, 140.0f, GlyphClose);
    (void)titleText;
}

// The band fills what header and footer leave: 1920 - 230.4 - 576 = 1113.6 units, which equals the
// camera viewport's 0.58 of 1920. Changing one of the viewport constants moves both.
void BuildBand(Engine::Scene& scene, SceneObject& root, SkinScreen& screen, HarvesterPreview& strip) {
    const float bandHeight = Reference - HeaderHeight - FooterHeight;
    RectTransform& band =
        Rect(scene, root, "Strip", {0.5f, 0.0f}, {0.0f, FooterHeight}, {1080.0f, bandHeight});
    // Presses on the band drag the strip (the picture under it is the camera's).
    Shape(band.Object(), ImageShape::Rectangle, Invisible).RaycastTarget = true;
    auto& drag = band.Object().AddComponent<SkinStripDragArea>();
    // The drag area ignores all drags while this is null.
    drag._preview = &strip;
    const auto arrow = [&](const char* name, glm::vec2 anchor, glm::vec2 at, const char* glyph) {
        Engine::Button& b = SkinRoundButton(scene, band.Object(), name, anchor, at, 150.0f, glyph);
        return &b;
    };
    // The two arrows mirror each other: opposite side anchors, and 36 units inward with opposite
    // signs.
    screen._arrowLeftBtn = arrow("ArrowLeft", {0.0f, 0.5f}, {36.0f, -60.0f}, GlyphLeft);
    screen._arrowRightBtn = arrow("ArrowRight", {1.0f, 0.5f}, {-36.0f, -60.0f}, GlyphRight);
    // PreviewArrow works on the same object that carries the button, so these lines must follow
    // the creation of both buttons.
    screen._arrowLeft._gameObject = &screen._arrowLeftBtn->Object();
    screen._arrowRight._gameObject = &screen._arrowRightBtn->Object();
}

void BuildFooter(Engine::Scene& scene, SceneObject& root, SkinScreen& screen) {
    RectTransform& footer = Rect(scene, root, "Footer", {0.5f, 0.0f}, {}, {1080.0f, FooterHeight});
    Shape(footer.Object(), ImageShape::Rectangle, Band).RaycastTarget = true;
    RectTransform& edge = Rect(scene, footer.Object(), "Edge", {0.5f, 1.0f}, {0.0f, 6.0f}, {1080.0f, 12.0f});
    Image& edgeImage = Shape(edge.Object(), ImageShape::Rectangle, BandEdge);

    RectTransform& name =
        Rect(scene, footer.Object(), "Name", {0.5f, 1.0f}, {0.0f, -34.0f}, {960.0f, 120.0f});
    screen._nameGO = &name.Object();
    // Created without text; SkinScreen binds the group's name key when a group is shown.
    screen._nameText = &UIBuild::Label(name.Object(), 96.0f, Engine::HorizontalAlign::Center, Gold);

    // The boost plate: a badge with the percentage, the description beside it.
    screen._descPlate = SkinScreenBuild::BoostPlate(scene, footer.Object(), {0.5f, 1.0f}, {0.0f, -176.0f});
    // The same object the plate refers to, kept separately so the screen can hide the plate for a
    // group without a boost.
    screen._descPlateGO = screen._descPlate._gameObject;

    // The select button: its caption, or the lock of a locked group, or the mark of the applied one.
    UIBuild::PillButton select = UIBuild::Pill(scene, footer.Object(), "Select", {0.5f, 0.0f}, {0.0f, 64.0f},
                                               {620.0f, 180.0f}, SelectGreen, 84.0f);
    Progress::LocaleExt::Bind(*select.Caption, "select");
    screen._selectBtn = select.Button;
    // The applied group's button only dims; a locked group's turns grey.
    select.Button->DisabledColor = Dimmed;
    screen._selectFace = select.Face;
    // The rim is the image on the pill's root object, while Face is a separate graphic; the screen
    // colours the two separately.
    screen._selectRim = select.Root->Object().GetComponent<Engine::Image>();
    // Must match the colour given to Pill above, because UpdateSelectBtnState repaints the face
    // with this value.
    screen._selectColor = SelectGreen;
    screen._lockedColor = LockedButton;
    RectTransform& hint =
        Rect(scene, footer.Object(), "LockedHint", {0.5f, 1.0f}, {0.0f, -60.0f}, {960.0f, 180.0f});
    UIBuild::BoundLabel(hint.Object(), "skinLockedHint", 64.0f);
    // Starts hidden; UpdateSelectBtnState shows it for a locked group. It occupies the area of the
    // name and boost plate, which OnCellSelect hides in that case.
    hint.Object().SetActive(false);
    screen._lockedHintGO = &hint.Object();
    screen._selectTextGO = &select.Caption->Object();
    // Builds one alternative content for the select button, an icon on the left and a bound text
    // on the right, and returns it hidden. UpdateSelectBtnState later shows the caption, the lock
    // or the applied mark.
    const auto state = [&](const char* name, const char* glyph, const char* key) {
        RectTransform& holder = Stretched(scene, select.Face->Object(), name, glm::vec2(30.0f, 20.0f));
        RectTransform& icon =
            Rect(scene, holder.Object(), "Icon", {0.0f, 0.5f}, {40.0f, 0.0f}, {90.0f, 90.0f});
        SkinGlyph(icon.Object(), glyph, 70.0f);
        RectTransform& text =
            Rect(scene, holder.Object(), "Text", {1.0f, 0.5f}, {-30.0f, 0.0f}, {400.0f, 120.0f});
        UIBuild::BoundLabel(text.Object(), key, 72.0f);
        holder.Object().SetActive(false);
        return &holder.Object();
    };
    screen._selectLockGO = state("Locked", GlyphLock, "skinLocked");
    screen._selectApplyGO = state("Applied", GlyphCheck, "skinApplied");
    // Only the footer's edge takes _elementsColor with each shown group; the header's edge keeps
    // BandEdge.
    screen._setColorsTo = {&edgeImage};
}

} // namespace

// Returns a small record of pointers by value. The objects themselves belong to the scene under
// parent, so the record is usable only as long as they exist. Each call creates a new, independent
// plate.
BoostDescriptionPlate SkinScreenBuild::BoostPlate(Engine::Scene& scene, SceneObject& parent, glm::vec2 anchor,
                                                  glm::vec2 position) {
    RectTransform& plate = Rect(scene, parent, "Boost", anchor, position, {660.0f, 124.0f});
    Shape(plate.Object(), ImageShape::RoundedRectangle, PlateBack, 62.0f);
    RectTransform& badge =
        Rect(scene, plate.Object(), "Badge", {0.0f, 0.5f}, {10.0f, 0.0f}, {196.0f, 104.0f});
    Image& badgeFace = Shape(badge.Object(), ImageShape::RoundedRectangle, Gold, 52.0f);
    RectTransform& bolt = Rect(scene, badge.Object(), "Bolt", {0.0f, 0.5f}, {14.0f, 0.0f}, {56.0f, 70.0f});
    SkinGlyph(bolt.Object(), GlyphBolt, 50.0f, UIBuild::Outline);
    RectTransform& percent =
        Rect(scene, badge.Object(), "Percentage", {1.0f, 0.5f}, {-12.0f, 0.0f}, {124.0f, 90.0f});
    Text& percentText = UIBuild::Label(percent.Object(), 58.0f, Engine::HorizontalAlign::Center);
    RectTransform& desc =
        Rect(scene, plate.Object(), "Description", {1.0f, 0.5f}, {-26.0f, 0.0f}, {410.0f, 100.0f});
    Text& descText = UIBuild::Label(desc.Object(), 56.0f, Engine::HorizontalAlign::Left);
    BoostDescriptionPlate out;
    out._percentageText = &percentText;
    out._descriptionText = &descText;
    // The badge face is the only graphic listed for recolouring; the plate's background keeps
    // PlateBack.
    out._setColorTo = {&badgeFace};
    out._gameObject = &plate.Object();
    return out;
}

SkinScreenBuild::Built SkinScreenBuild::Build(Engine::Scene& scene, SceneObject& canvas,
                                              SceneObject& menuView, SceneObject& behaviours,
                                              const Content& content) {
    Built out;
    // Comes first because BuildBand hands this strip to the drag area.
    HarvesterPreview& strip = BuildStrip(scene, behaviours, content);

    SceneObject& logic = scene.CreateObject(ScreenName, &behaviours);
    // The component lives under behaviours, not under the root it shows and hides, so it stays
    // active while the screen is closed and can still receive the open button's click.
    auto& screen = logic.AddComponent<SkinScreen>();
    RectTransform& root = Stretched(scene, canvas, ScreenName);
    screen._root = &root.Object();
    screen._levelsSettings = content.Levels;
    // Copied from content, so later changes to the caller's list do not reach the screen.
    screen._mainMenuElementsRoot = content.MenuElements;
    screen._elementsColor = Gold;
    BuildHeader(scene, root.Object(), screen);
    BuildBand(scene, root.Object(), screen, strip);
    BuildFooter(scene, root.Object(), screen);

    // The way in, on the main menu next to the settings.
    Engine::Button& open =
        SkinRoundButton(scene, menuView, OpenButtonName, {1.0f, 1.0f}, {-204.0f, -46.0f}, 140.0f, GlyphBrush);
    // The open button is a child of menuView, not of the screen's root, so it remains available
    // when the root is hidden.
    screen._openSkinScreenBtn = &open;
    screen._openScreenBtnGO = &open.Object();
    // The screen starts closed: IsOpen reads this object's active state, and OpenScreen does
    // nothing if it is already on.
    root.Object().SetActive(false);

    out.Screen = &screen;
    out.Strip = &strip;
    return out;
}

} // namespace UI::SkinScreens
