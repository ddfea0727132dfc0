/*
 * Builds the main menu in code: a world of fields, harvester and camera on its own render layer,
 * and the canvas widgets laid over it. Build makes the world first, because the drag area, the
 * best bar and the menu behaviour are handed pointers into it, then adds the widgets from back to
 * front, so the order of the calls decides what covers what. The helpers fill the fields of one
 * MainMenuUI. Several behaviours hang under a separate logic object, so hiding their widgets does
 * not switch them off. BuildStartUpLoading needs the finished menu.
 */
#include "ui/MainMenu/MainMenuScreen.h"

#include "ui/MainMenu/BestBarUI.h"
#include "ui/MainMenu/CarouselDragArea.h"
#include "ui/MainMenu/ComfortSettingsUI.h"
#include "ui/MainMenu/GiftBox.h"
#include "ui/MainMenu/HarvesterUI.h"
#include "ui/MainMenu/MainMenuLevels.h"
#include "ui/MainMenu/MainMenuUI.h"
#include "ui/MainMenu/MenuLevel.h"
#include "ui/MainMenu/PlantCollectedItem.h"
#include "ui/MainMenu/PlantItemUI.h"
#include "ui/MainMenu/SettingsPanel.h"
#include "ui/MainMenu/StartUpLoading.h"
#include "ui/MainMenu/UnlockNextFieldUI.h"
#include "ui/PlantIconUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/SkinScreen/SkinScreenBuild.h"
#include "ui/UIBuild.h"
#include "util/ABTweener.h"

#include "engine/particles/ParticleObject.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/ButtonClickSFX.h"
#include "progress/EffectsContent.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"
#include "progress/LocaleExt.h"
#include "progress/PlantData.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace UI::MainMenu {

namespace {

using Engine::Image;
using Engine::ImageShape;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Text;
using UIBuild::BoundLabel;
using UIBuild::Gold;
using UIBuild::Label;
using UIBuild::Rect;
using UIBuild::Shape;
using UIBuild::Stretched;
using UIBuild::White;

// ---- the designers' values: colours, sizes (canvas units of the 1080 x 1920 reference), the world

const glm::vec4 Sky{0.53f, 0.78f, 0.93f, 1.0f};
const glm::vec4 Panel{0.08f, 0.12f, 0.18f, 0.72f};
const glm::vec4 Well{1.0f, 1.0f, 1.0f, 0.16f};
const glm::vec4 PlayGreen{0.35f, 0.78f, 0.25f, 1.0f};
const glm::vec4 AdOrange{0.98f, 0.55f, 0.13f, 1.0f};
const glm::vec4 AdViolet{0.55f, 0.36f, 0.93f, 1.0f};
const glm::vec4 Round{0.12f, 0.16f, 0.24f, 0.78f};
const glm::vec4 OffRed{0.92f, 0.22f, 0.2f, 1.0f};
// Fully transparent, yet an image with it still takes presses: the drag area and the input blocker
// are made of it.
const glm::vec4 Clear{1.0f, 1.0f, 1.0f, 0.0f};

// Icons are glyphs of the icon font.
constexpr const char* IconSettings = "\uf013";
constexpr const char* IconSound = "\uf028";
constexpr const char* IconVibration = "\uf10b";
constexpr const char* IconLanguage = "\uf0ac";
constexpr const char* IconEye = "\uf06e";
constexpr const char* IconStar = "\uf005";
constexpr const char* IconMotion = "\uf047";
constexpr const char* IconTextSize = "\uf031";
constexpr const char* IconPencil = "\uf040";
constexpr const char* IconReel = "\uf065";

// The strip: fields 21 units apart along +z, each a 14-unit tile with a 6 x 6 patch of its crop.
constexpr float FieldSpacing = 21.0f;
constexpr float FieldSize = 14.0f;
// Eight plants 1.45 apart span 10.15 units, which leaves a margin of about 1.9 on each side of the
// 14-unit tile before the jitter.
constexpr int PatchSide = 8;
constexpr float PlantStep = 1.45f;
// Applied to each plant, not to the patch, so the step between plants stays in field units.
constexpr float PlantScale = 2.3f;
// The menu camera, above and behind the selected field, looking down at it.
const glm::vec3 CameraOffset{0.0f, 31.0f, -29.0f};
// This point lies 7 units nearer the camera than the selected field's centre, which puts the
// field's centre above the middle of the picture.
const glm::vec3 CameraLooksAt{0.0f, 0.0f, -7.0f};
constexpr float CameraFov = 46.0f;
// On screen one field is about this many canvas units from the next: a drag follows the finger.
constexpr float FieldOnScreen = 800.0f;
// Strip units per second. Neighbouring fields are 1326 units apart, which MainMenuLevels speeds up
// to about 3205, so a one-field snap takes about 0.41 seconds.
constexpr float SnapSpeed = 2900.0f;

// ---- the world

SceneObject& Model(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                   const Engine::ModelLibrary* models, const std::string& model) {
    // The object is made even when the library is null or lacks the model; it then has no
    // MeshRenderer, so callers that ask for one must expect null.
    SceneObject& obj = scene.CreateObject(name, &parent);
    if (const Engine::Model* m = models ? models->Find(model) : nullptr) {
        auto& r = obj.AddComponent<Engine::MeshRenderer>();
        r.SetModel(*m);
        r.Layer = MainMenuScreen::MenuLayer;
        r.CastShadows = false;
    }
    return obj;
}

// A patch of the field's crops: every kind of the field in its share, spread in a
// fixed pattern (the menu draws nothing from the game's random numbers for its looks).
void BuildPatch(Engine::Scene& scene, SceneObject& patch, const Progress::LevelData& level,
                const Engine::ModelLibrary* models) {
    // Half the span between the first and last plant, 5.075, so that the patch is centred on the
    // field.
    const float half = (PatchSide - 1) * PlantStep * 0.5f;
    for (int i = 0; i < PatchSide * PatchSide; ++i) {
        // A scattered draw in 0 ... 99 per plant, the same every run.
        const int draw = (i * 37 + 11) % 100;
        // Walks the shares as a running sum until it passes the draw. With chances 30 and 10 the
        // sums are 75 and 100: a draw of 11 takes the first kind, one of 80 the second.
        int sum = 0;
        const Progress::PlantData* kind = nullptr;
        for (const Progress::LevelPlantInfo& p : level.LevelPlants()) {
            sum += static_cast<int>(p.chance * 100.0f / std::max(level.ChancesSum(), 1.0f));
            // Set before the test, so the last kind stands in when truncated shares fall short of
            // 100: three equal chances give 33 each, and a draw of 99 passes them all.
            kind = p.PlantData;
            if (draw < sum) break;
        }
        // A field without plant kinds, or a kind without prefabs, leaves this spot bare.
        if (!kind || kind->PlantPrefabs().empty()) continue;
        SceneObject& plant = Model(scene, patch, "Plant" + std::to_string(i), models,
                                   kind->GetPlantPrefab((i * 53 + 7) % 100));
        // One of seven steps from -0.36 to 0.36, added along x and taken off along z, which breaks
        // up the grid without letting neighbours swap places.
        const float jitter = static_cast<float>((i * 29) % 7 - 3) * 0.12f;
        // Column is i % 8 and row is i / 8. Plant 10 is in column 2, row 1 and has no jitter, so
        // it stands at x = -2.175, z = -3.625.
        plant.GetTransform().SetLocalPosition(
            {static_cast<float>(i % PatchSide) * PlantStep - half + jitter, 0.05f,
             static_cast<float>(i / PatchSide) * PlantStep - half - jitter});
        plant.GetTransform().SetLocalScale(glm::vec3(PlantScale));
        plant.GetTransform().SetLocalRotation(
            Engine::Transform::YawRotation(static_cast<float>((i * 47) % 360)));
    }
}

// What BuildWorld hands back to Build. The pointers own nothing; the objects live in the scene.
struct World {
    MainMenuLevels* Strip = nullptr;
    HarvesterUI* Harvester = nullptr;
    Engine::CameraComponent* Camera = nullptr;
    SceneObject* Root = nullptr;
    // The fields' ground models, whose soil colour-blind safe mode darkens.
    std::vector<Engine::MeshRenderer*> Grounds;
};

// The pooled burst of a gift opening: the effects' gift emitters, drawn on the menu's layer.
void RegisterGiftBurst(Engine::Scene& scene, const Progress::EffectsContent& effects) {
    // A second call for the same scene finds the template already there, and the reservation below
    // is skipped with it.
    if (scene.Templates().Has(MainMenuScreen::GiftBurstTemplate)) return;
    std::vector<Engine::Particles::ParticleSystemSettings> emitters;
    // Each name in GiftBurst has to be an emitter the effects know, as the settings are copied
    // through the returned pointer.
    for (const std::string& name : effects.GiftBurst)
        emitters.push_back(*effects.Emitter(name));
    // The factory owns copies of the settings, so it does not need the effects content afterwards;
    // the pointer list is rebuilt on each call and points into those copies.
    scene.Templates().Register(
        MainMenuScreen::GiftBurstTemplate,
        [emitters](Engine::Scene& s, const nlohmann::json&, SceneObject* parent) -> SceneObject& {
            std::vector<const Engine::Particles::ParticleSystemSettings*> list;
            for (const auto& e : emitters)
                list.push_back(&e);
            return Engine::Particles::ParticleObject::Build(s, MainMenuScreen::GiftBurstTemplate, parent,
                                                            list, MainMenuScreen::MenuLayer)
                .Object();
        });
    // One gift opens at a time; the second covers a gift opening while the last burst plays out.
    scene.Pooler().Reserve<Engine::Particles::ParticleObject>(MainMenuScreen::GiftBurstTemplate, 2);
}

// Builds fields, gift factory, harvester and menu camera under one root, so that showing or hiding
// the menu's world is one switch. The game camera is changed too: it loses the menu's layer.
World BuildWorld(Engine::Scene& scene, SceneObject& behaviours, const MainMenuContent& content) {
    World out;
    // Shown with the menu only (in a match it costs nothing); its behaviours wake when it first shows.
    SceneObject& world = scene.CreateObject("MenuWorld");
    world.SetActive(false);
    SceneObject& strip = scene.CreateObject("Strip", &world);
    // The carousel behaviour sits on the logic object and only moves the strip, so it does not
    // sleep with the inactive world.
    auto& levels = behaviours.AddComponent<MainMenuLevels>();
    levels.worldRoot = &strip.GetTransform();
    // 21 world units for 1326 strip units, so one field step of the strip moves it by exactly one
    // field spacing.
    levels.worldPerUnit = FieldSpacing / levels.dragLevelDeltaPos;
    // About 1.66 strip units for each canvas unit dragged: 800 canvas units of finger travel make
    // one field step of 1326.
    levels.dragSpeed = levels.dragLevelDeltaPos / FieldOnScreen;
    levels.moveSpeed = SnapSpeed;
    levels.harvesterDropHeight = 9.0f;
    const Engine::ModelLibrary* models = content.Models;
    const int count = content.Levels ? content.Levels->LevelsCount() : 0;
    for (int i = 0; i < count; ++i) {
        const Progress::LevelData& data = content.Levels->Levels()[static_cast<std::size_t>(i)];
        SceneObject& field = scene.CreateObject("Field" + std::to_string(i + 1), &strip);
        // Field i stands at 21 * i along z; the strip slides the other way by the same amount, so
        // a selected field comes to rest at the origin, in front of the fixed camera.
        field.GetTransform().SetLocalPosition({0.0f, 0.0f, FieldSpacing * static_cast<float>(i)});
        SceneObject& ground = Model(scene, field, "Ground", models, MainMenuScreen::FieldModel);
        ground.GetTransform().SetLocalScale({FieldSize, 1.0f, FieldSize});
        // Only grounds that got a model are listed, so an index in Grounds need not match a field
        // number.
        if (auto* r = ground.GetComponent<Engine::MeshRenderer>()) out.Grounds.push_back(r);
        SceneObject& patch = scene.CreateObject("Crop", &field);
        BuildPatch(scene, patch, data, models);
        SceneObject& bar = scene.CreateObject("BarRoot", &field);
        // Half a unit beyond the tile's edge on the camera's side, at z = -7.5; the best bar
        // follows this point.
        bar.GetTransform().SetLocalPosition({0.0f, 0.0f, -FieldSize * 0.5f - 0.5f});
        auto& level = field.AddComponent<MenuLevel>();
        level.plant = &patch.GetTransform();
        level.barRoot = &bar.GetTransform();
        level.maxScale = 1.0f;
        // Pushed in field order: LevelAt takes field n from entry n - 1.
        levels.menuLevels.push_back(&level);
    }
    // Called by TakeGift when no pooled box is free. It keeps references to the scene and the
    // world root, so both have to outlive its use by the carousel; n lives inside the function and
    // only numbers the names.
    levels._giftPrefab = [&scene, &world, models, n = 0]() mutable {
        SceneObject& gift =
            Model(scene, world, "Gift" + std::to_string(n++), models, MainMenuScreen::GiftModel);
        gift.GetTransform().SetLocalScale(glm::vec3(5.5f));
        return &gift.AddComponent<GiftBox>();
    };
    out.Strip = &levels;

    // The menu harvester: a display turned to face the camera, its reel, the gift it may arrive as.
    SceneObject& machine = scene.CreateObject("MenuHarvester", &world);
    // The display is a child of its own, so turning and scaling it leaves the gift and the burst
    // as they are.
    SceneObject& display = scene.CreateObject("Display", &machine);
    SceneObject& reel = Model(scene, display, "Reel", models, "reel");
    reel.GetTransform().SetLocalPosition(content.ReelPosition);
    SceneObject& gift = Model(scene, machine, "Gift", models, MainMenuScreen::GiftModel);
    gift.GetTransform().SetLocalScale(glm::vec3(4.0f));
    SceneObject& burst = Model(scene, machine, "Burst", models, MainMenuScreen::BurstModel);
    burst.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    burst.GetTransform().SetLocalScale(glm::vec3(6.0f));
    // Added while the world is inactive, so the fields below are filled before the harvester
    // wakes.
    auto& harvester = machine.AddComponent<HarvesterUI>();
    harvester._display = &display.GetTransform();
    harvester._scale = glm::vec3(1.0f);
    harvester._giftGO = &gift;
    harvester._unpackVFX = &burst;
    // Without gift emitters the template name stays empty, which tells the harvester to throw out
    // no particles.
    if (content.Effects && !content.Effects->GiftBurst.empty()) {
        RegisterGiftBurst(scene, *content.Effects);
        harvester._unpackParticles = MainMenuScreen::GiftBurstTemplate;
        harvester._unpackParticlesPosition = content.Effects->GiftBurstPosition;
    }
    // Null when the library has no model for the reel.
    harvester._harvesterReel = reel.GetComponent<Engine::MeshRenderer>();
    harvester._smallReelScale = content.SmallReel;
    harvester._bigReelScale = content.BigReel;
    harvester._models = models;
    harvester._layer = MainMenuScreen::MenuLayer;
    out.Harvester = &harvester;

    // The menu camera: only the menu's layer, over the match picture, under the interface.
    SceneObject& camera = scene.CreateObject("MenuCamera", &world);
    auto& cam = camera.AddComponent<Engine::CameraComponent>();
    cam.Settings().CullingMask = Engine::RenderLayer::Bit(MainMenuScreen::MenuLayer);
    cam.Settings().ClearColor = Sky;
    cam.Settings().FieldOfView = CameraFov;
    cam.Settings().Depth = 0.5f;
    cam.Settings().RenderShadows = false;
    // The camera hangs under the world root, not the strip, so it stands still while the fields
    // slide past.
    camera.GetTransform().SetPosition(CameraOffset);
    camera.GetTransform().LookAt(CameraLooksAt);
    out.Camera = &cam;
    out.Root = &world;
    // Clears just the menu's bit and leaves the other layers; otherwise the match camera could
    // draw the fields as well.
    if (content.GameCamera)
        content.GameCamera->Settings().CullingMask &= ~Engine::RenderLayer::Bit(MainMenuScreen::MenuLayer);
    return out;
}

// ---- the canvas

Text& Icon(SceneObject& obj, const char* glyph, float size, const glm::vec4& color = White) {
    // The glyph is set as plain text, with no locale key, so it is not tied to a translation.
    Text& t = Label(obj, size, Engine::HorizontalAlign::Center, color);
    t.SetText(glyph);
    return t;
}

// A white disc with four shapes stacked in the order they are made: stalk, leaf, head, core. They
// start out plain white; the function from ShowsIcon later sets a plant's look on them.
PlantIconUI& BuildPlantIcon(Engine::Scene& scene, SceneObject& parent, glm::vec2 size) {
    RectTransform& iconRect = Rect(scene, parent, "Icon", {0.5f, 0.5f}, {}, size);
    Shape(iconRect.Object(), ImageShape::Ellipse, glm::vec4(1.0f, 1.0f, 1.0f, 0.92f));
    auto& icon = iconRect.Object().AddComponent<PlantIconUI>();
    const auto part = [&](const char* name, ImageShape shape, float radius) {
        return &Shape(scene.CreateObject(name, &iconRect.Object()).AddComponent<RectTransform>().Object(),
                      shape, White, radius);
    };
    icon._stalk = part("Stalk", ImageShape::RoundedRectangle, 4.0f);
    icon._leaf = part("Leaf", ImageShape::Ellipse, 0.0f);
    icon._head = part("Head", ImageShape::Ellipse, 0.0f);
    icon._core = part("Core", ImageShape::Ellipse, 0.0f);
    return icon;
}

// Wraps the icon as a callback, so the widgets that show a plant need not know PlantIconUI. It
// keeps a reference, so the icon has to live as long as the callback may be called.
std::function<void(const Progress::PlantData&)> ShowsIcon(PlantIconUI& icon) {
    return [&icon](const Progress::PlantData& kind) { icon.SetIcon(kind.UIIcon()); };
}

// A round button with an icon glyph.
Engine::Button& RoundButton(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                            glm::vec2 anchor, glm::vec2 position, float size, const char* glyph,
                            Text** glyphText = nullptr) {
    RectTransform& root = Rect(scene, parent, name, anchor, position, {size, size});
    Image& face = Shape(root.Object(), ImageShape::Ellipse, Round);
    face.RaycastTarget = true;
    // Margin and glyph scale with the button: at size 120 the margin is 21.6 and the glyph 60.
    RectTransform& glyphRect = Stretched(scene, root.Object(), "Glyph", glm::vec2(size * 0.18f));
    Text& t = Icon(glyphRect.Object(), glyph, size * 0.5f);
    if (glyphText) *glyphText = &t;
    auto& button = root.Object().AddComponent<Engine::Button>();
    Presentation::ButtonClickSFX::Equip(root.Object());
    button.TargetGraphic = &face;
    return button;
}

void BuildNameField(Engine::Scene& scene, SceneObject& view, MainMenuUI& menu) {
    RectTransform& plate = Rect(scene, view, "Name", {0.0f, 1.0f}, {40.0f, -56.0f}, {600.0f, 120.0f});
    Image& back = Shape(plate.Object(), ImageShape::RoundedRectangle, Round, 60.0f);
    // The plate itself takes the press, since the input field sits on it and not on the text.
    back.RaycastTarget = true;
    RectTransform& pencil =
        Rect(scene, plate.Object(), "Pencil", {0.0f, 0.5f}, {30.0f, 0.0f}, {64.0f, 64.0f});
    Icon(pencil.Object(), IconPencil, 44.0f, Gold);
    RectTransform& textRect =
        Rect(scene, plate.Object(), "Text", {0.0f, 0.5f}, {110.0f, 0.0f}, {460.0f, 100.0f});
    Text& text = Label(textRect.Object(), 54.0f, Engine::HorizontalAlign::Left);
    auto& field = plate.Object().AddComponent<Engine::InputField>();
    field.TextComponent = &text;
    field.Color = White;
    field.CaretWidth = 5.0f;
    menu.nameInputField = &field;
}

// A caption on a plate to the left of a settings button, growing leftwards.
Text& SideCaption(Engine::Scene& scene, Engine::Button& button) {
    RectTransform& plate =
        Rect(scene, button.Object(), "Caption", {0.0f, 0.5f}, {-16.0f, 0.0f}, {560.0f, 96.0f});
    // The pivot at the right edge makes the plate lie left of the button: it ends 16 units before
    // the button's edge and reaches 576 units out.
    plate.Pivot = {1.0f, 0.5f};
    Shape(plate.Object(), ImageShape::RoundedRectangle, Panel, 48.0f);
    RectTransform& textRect = Stretched(scene, plate.Object(), "Text", glm::vec2(28.0f, 8.0f));
    return Label(textRect.Object(), 44.0f);
}

// Builds the settings column, then the gear over it, and shares out the buttons: MainMenuUI gets
// sound, vibration, colour-blind mode and language, ComfortSettingsUI gets motion and text size,
// and SettingsPanel gets the rating button and the sizes the panel opens and closes to.
void BuildSettings(Engine::Scene& scene, SceneObject& view, SceneObject& logic, MainMenuUI& menu,
                   Engine::Canvas& canvas) {
    constexpr float Size = 140.0f;
    // Buttons in the column. Each takes 132 units, 120 for itself and 12 of spacing, so a button
    // added below must raise this number, or the panel sizes come out short.
    constexpr float Rows = 7.0f;
    const glm::vec2 corner{-40.0f, -46.0f};
    // The drop-down grows from under the gear.
    RectTransform& panel = Rect(scene, view, "SettingsPanel", {1.0f, 1.0f}, corner, {Size, 141.0f});
    Shape(panel.Object(), ImageShape::RoundedRectangle, Panel, Size * 0.5f);
    // Starts 152 units below the panel's top, clear of the 140-unit gear.
    RectTransform& column =
        Rect(scene, panel.Object(), "Buttons", {0.5f, 1.0f}, {0.0f, -Size - 12.0f}, {Size, Rows * 132.0f});
    auto& layout = column.Object().AddComponent<Engine::LayoutGroup>();
    layout.Direction = Engine::LayoutGroup::Axis::Vertical;
    layout.Spacing = 12.0f;
    layout.ChildAlignment = {0.5f, 1.0f};
    Text* soundGlyph = nullptr;
    Text* vibroGlyph = nullptr;
    Engine::Button& sound =
        RoundButton(scene, column.Object(), "Sound", {0.5f, 0.5f}, {}, 120.0f, IconSound, &soundGlyph);
    Engine::Button& vibro = RoundButton(scene, column.Object(), "Vibration", {0.5f, 0.5f}, {}, 120.0f,
                                        IconVibration, &vibroGlyph);
    Engine::Button& language =
        RoundButton(scene, column.Object(), "Language", {0.5f, 0.5f}, {}, 120.0f, IconLanguage);
    Engine::Button& colourBlind =
        RoundButton(scene, column.Object(), "ColourBlind", {0.5f, 0.5f}, {}, 120.0f, IconEye);
    {
        // The eye alone does not say what it switches: its name stands to its left.
        RectTransform& caption =
            Rect(scene, colourBlind.Object(), "Caption", {0.0f, 0.5f}, {-14.0f, 0.0f}, {330.0f, 64.0f});
        caption.Pivot = {1.0f, 0.5f};
        Shape(caption.Object(), ImageShape::RoundedRectangle, Round, 32.0f);
        RectTransform& textRect = Stretched(scene, caption.Object(), "Text", glm::vec2(18.0f, 6.0f));
        Progress::LocaleExt::Bind(Label(textRect.Object(), 34.0f, Engine::HorizontalAlign::Right),
                                  "settingsColourBlind");
    }
    Engine::Button& motion =
        RoundButton(scene, column.Object(), "Motion", {0.5f, 0.5f}, {}, 120.0f, IconMotion);
    Engine::Button& textSize =
        RoundButton(scene, column.Object(), "TextSize", {0.5f, 0.5f}, {}, 120.0f, IconTextSize);
    Engine::Button& rate = RoundButton(scene, column.Object(), "RateUs", {0.5f, 0.5f}, {}, 120.0f, IconStar);
    // A red stroke over the glyph while the switch is off.
    const auto offStroke = [&](Engine::Button& b) {
        // A bar of 96 by 14 turned by 45 degrees. It is made after the glyph, so it lies over it,
        // and it starts hidden.
        RectTransform& off = Rect(scene, b.Object(), "Off", {0.5f, 0.5f}, {}, {96.0f, 14.0f});
        Shape(off.Object(), ImageShape::RoundedRectangle, OffRed, 7.0f);
        off.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
        off.Object().SetActive(false);
        return &off.Object();
    };
    menu.soundOffIcon = offStroke(sound);
    menu.vibroOffIcon = offStroke(vibro);
    menu.colourBlindOffIcon = offStroke(colourBlind);
    auto& comfort = logic.AddComponent<ComfortSettingsUI>();
    comfort.motionBtn = &motion;
    comfort.textSizeBtn = &textSize;
    comfort.motionOffIcon = offStroke(motion);
    comfort.motionLabel = &SideCaption(scene, motion);
    comfort.textSizeLabel = &SideCaption(scene, textSize);
    comfort.canvas = &canvas;
    (void)soundGlyph;
    (void)vibroGlyph;

    auto& settings = logic.AddComponent<SettingsPanel>();
    settings.settingsBg = &panel;
    // Gear, gap, seven rows and a bottom margin: 140 + 12 + 924 + 10 = 1086. Without the rating
    // button it is one row less, 954.
    settings._panelSize = Size + 12.0f + Rows * 132.0f + 10.0f;
    settings._panelSizeNoRateUs = Size + 12.0f + (Rows - 1.0f) * 132.0f + 10.0f;
    settings._closePanelSize = Size;
    settings.buttonTransforms = {&sound.GetTransform(),    &vibro.GetTransform(),
                                 &language.GetTransform(), &colourBlind.GetTransform(),
                                 &motion.GetTransform(),   &textSize.GetTransform(),
                                 &rate.GetTransform()};
    settings._rateUsBtn = &rate;
    settings._rateUsTrm = &rate.GetTransform();
    settings._rateUsGO = &rate.Object();
    // The column and not the panel, so that switching it off hides the buttons but leaves the
    // plate.
    settings._gameObject = &column.Object();

    // The gear stays on top of its drop-down.
    Engine::Button& gear = RoundButton(scene, view, "Settings", {1.0f, 1.0f}, corner, Size, IconSettings);
    menu.settingsPanel = &settings;
    menu.settingsBtn = &gear;
    menu.soundBtn = &sound;
    menu.vibroBtn = &vibro;
    menu.colourBlindBtn = &colourBlind;
    menu.languageBtn = &language;
}

// The bar is on the canvas, its anchor in the world, so BestBarUI gets both the menu camera and
// the canvas. The behaviour sits on the logic object, so switching the bar's own object off does
// not stop it.
void BuildBestBar(Engine::Scene& scene, SceneObject& view, SceneObject& logic, MainMenuUI& menu,
                  Engine::Canvas& canvas, Engine::CameraComponent* camera) {
    RectTransform& bar = Rect(scene, view, "BestBar", {0.5f, 0.5f}, {}, {520.0f, 76.0f});
    // A track and a fill that shows the share (tinted with the menu's colour).
    Shape(bar.Object(), ImageShape::RoundedRectangle, glm::vec4(0.0f, 0.0f, 0.0f, 0.45f), 38.0f);
    // Inset by 7 on all sides, and rounded by 31 against the track's 38, so the rim keeps an even
    // width around the corners.
    RectTransform& area = Stretched(scene, bar.Object(), "Fill", glm::vec2(7.0f));
    Image* fill = &Shape(area.Object(), ImageShape::RoundedRectangle, White, 31.0f);
    fill->Fill = Engine::FillMethod::Horizontal;
    fill->Origin = Engine::FillOrigin::Left;
    RectTransform& textRect = Stretched(scene, bar.Object(), "Text", glm::vec2(16.0f, 0.0f));
    Text& text = Label(textRect.Object(), 40.0f);
    auto& best = logic.AddComponent<BestBarUI>();
    best.valueImage = fill;
    best.valueText = &text;
    best.imagesForColorize = {fill};
    best.rectTr = &bar;
    best._targetGO = &bar.Object();
    best._camera = camera;
    best._canvas = &canvas;
    best._offset = {0.0f, -40.0f};
    bar.Object().SetActive(false);
    menu.bestBar = &best;
}

// Makes the fixed set of PlantRows cards up front, each switched off, so showing a field's needs
// takes no new objects, only switching cards on and filling them in.
void BuildNextField(Engine::Scene& scene, SceneObject& view, SceneObject& logic, MainMenuUI& menu,
                    Progress::LevelsSettings* levels) {
    RectTransform& panel = Rect(scene, view, "NextField", {0.5f, 0.0f}, {0.0f, 560.0f}, {960.0f, 330.0f});
    Shape(panel.Object(), ImageShape::RoundedRectangle, Panel, 50.0f);
    RectTransform& title =
        Rect(scene, panel.Object(), "Title", {0.5f, 1.0f}, {0.0f, -14.0f}, {880.0f, 80.0f});
    BoundLabel(title.Object(), "nextField", 50.0f, Gold);
    RectTransform& rows = Rect(scene, panel.Object(), "Rows", {0.5f, 0.0f}, {0.0f, 22.0f}, {920.0f, 210.0f});
    auto& layout = rows.Object().AddComponent<Engine::LayoutGroup>();
    layout.Spacing = 24.0f;
    // On the panel: the menu hides the panel by switching its object off once every field is open.
    auto& next = panel.Object().AddComponent<UnlockNextFieldUI>();
    next._levelsSettings = levels;
    for (int i = 0; i < MainMenuScreen::PlantRows; ++i) {
        RectTransform& item =
            Rect(scene, rows.Object(), "Plant" + std::to_string(i), {0.5f, 0.5f}, {}, {280.0f, 210.0f});
        Shape(item.Object(), ImageShape::RoundedRectangle, Well, 36.0f);
        RectTransform& holder =
            Rect(scene, item.Object(), "Picture", {0.5f, 1.0f}, {0.0f, -10.0f}, {124.0f, 124.0f});
        PlantIconUI& icon = BuildPlantIcon(scene, holder.Object(), {124.0f, 124.0f});
        RectTransform& counts =
            Rect(scene, item.Object(), "Counts", {0.5f, 0.0f}, {0.0f, 8.0f}, {270.0f, 70.0f});
        auto& line = counts.Object().AddComponent<Engine::LayoutGroup>();
        line.Spacing = 2.0f;
        RectTransform& cur = Rect(scene, counts.Object(), "Have", {0.5f, 0.5f}, {}, {130.0f, 66.0f});
        // Right-aligned, with the needed count beside it left-aligned, so the two numbers meet in
        // the middle whatever their length.
        Text& curText = Label(cur.Object(), 50.0f, Engine::HorizontalAlign::Right);
        RectTransform& need = Rect(scene, counts.Object(), "Need", {0.5f, 0.5f}, {}, {130.0f, 66.0f});
        Text& needText = Label(need.Object(), 42.0f, Engine::HorizontalAlign::Left, glm::vec4(1, 1, 1, 0.8f));
        auto& row = item.Object().AddComponent<PlantItemUI>();
        row.curCountText = &curText;
        row.needCountText = &needText;
        row.outlineTextForColorize = {};
        row.plantIcon = ShowsIcon(icon);
        item.Object().SetActive(false);
        next.plantItems.push_back(&row);
    }
    menu.unlockNextFieldUI = &next;
}

// Builds the two offers, gives them the same badge, then hands MainMenuUI each one's button,
// caption and root. Switching the root takes the badge and the picture along with the pill.
void BuildOffers(Engine::Scene& scene, SceneObject& view, MainMenuUI& menu) {
    // The offers shown sit side by side in the middle.
    RectTransform& row = Rect(scene, view, "Offers", {0.5f, 0.0f}, {0.0f, 330.0f}, {980.0f, 150.0f});
    auto& layout = row.Object().AddComponent<Engine::LayoutGroup>();
    // Two pills of 470 and this gap fill 976 of the row's 980 units.
    layout.Spacing = 36.0f;
    UIBuild::PillButton bigger = UIBuild::Pill(scene, row.Object(), "StartBigger", {0.5f, 0.5f}, {0.0f, 0.0f},
                                               {470.0f, 140.0f}, AdViolet, 44.0f);
    Progress::LocaleExt::Bind(*bigger.Caption, "biggerReel");
    RectTransform& reelSign =
        Rect(scene, bigger.Face->Object(), "Sign", {0.0f, 0.5f}, {26.0f, 0.0f}, {76.0f, 76.0f});
    Icon(reelSign.Object(), IconReel, 52.0f);
    UIBuild::PillButton bonus = UIBuild::Pill(scene, row.Object(), "BonusPlant", {0.5f, 0.5f}, {0.0f, 0.0f},
                                              {470.0f, 140.0f}, AdOrange, 56.0f);
    RectTransform& gift =
        Rect(scene, bonus.Face->Object(), "Plant", {1.0f, 0.5f}, {-26.0f, 0.0f}, {96.0f, 96.0f});
    PlantIconUI& icon = BuildPlantIcon(scene, gift.Object(), {96.0f, 96.0f});
    // Both carry the advert's sign, a play triangle in a white badge stuck on the corner.
    for (UIBuild::PillButton* pill : {&bigger, &bonus}) {
        RectTransform& badge =
            Rect(scene, pill->Root->Object(), "AdSign", {1.0f, 1.0f}, {14.0f, 14.0f}, {62.0f, 62.0f});
        Shape(badge.Object(), ImageShape::Ellipse, White);
        RectTransform& play = Rect(scene, badge.Object(), "Play", {0.5f, 0.5f}, {3.0f, 0.0f}, {24.0f, 26.0f});
        // Takes the pill's own colour, so it looks like a hole cut through the white badge.
        Shape(play.Object(), ImageShape::Triangle, pill->Face->Color);
        RectTransform* caption = pill->Caption->Object().GetComponent<RectTransform>();
        // Frees 90 units for the picture, and the next line shifts the narrowed caption by half of
        // that, away from the picture. The reel sign is on the left, so that caption goes 45
        // right; the bonus plant is on the right, so that one goes 45 left.
        caption->SizeDelta.x -= 90.0f;
        caption->AnchoredPosition.x += pill == &bigger ? 45.0f : -45.0f;
    }
    menu.startBiggerBtn = bigger.Button;
    menu._startBiggerGO = &bigger.Root->Object();
    menu.startBiggerBtnText = bigger.Caption;
    menu.bonusPlantBtn = bonus.Button;
    menu._bonusPlantGO = &bonus.Root->Object();
    menu.bonusPlantBtnText = bonus.Caption;
    menu.bonusPlantIcon = ShowsIcon(icon);
    menu.startBiggerUnderlayColor = UIBuild::Outline;
    bigger.Root->Object().SetActive(false);
    bonus.Root->Object().SetActive(false);
}

void BuildPlay(Engine::Scene& scene, SceneObject& view, MainMenuUI& menu) {
    UIBuild::PillButton play =
        UIBuild::Pill(scene, view, "Play", {0.5f, 0.0f}, {0.0f, 110.0f}, {640.0f, 190.0f}, PlayGreen, 96.0f);
    // Bound to a locale key rather than set as text, so the word comes from the translations.
    Progress::LocaleExt::Bind(*play.Caption, "play");
    menu.playBtn = play.Button;
}

void BuildIcons(Engine::Scene& scene, SceneObject& view, MainMenuUI& menu) {
    RectTransform& root = Stretched(scene, view, "FlyingPlants");
    menu._plantRoot = &root;
    // Keeps references to the scene and the stretched root, so both have to live as long as the
    // menu may call it; n only numbers the names.
    menu.plantCollectPrefab = [&scene, &root, n = 0]() mutable {
        RectTransform& holder =
            Rect(scene, root.Object(), "Plant" + std::to_string(n++), {0.5f, 0.5f}, {}, {84.0f, 84.0f});
        PlantIconUI& icon = BuildPlantIcon(scene, holder.Object(), {84.0f, 84.0f});
        auto& item = holder.Object().AddComponent<PlantCollectedItem>();
        item._transform = &holder;
        item._image = ShowsIcon(icon);
        // Handed over switched off, so a new item is not seen before it has been given a plant and
        // a place.
        holder.Object().SetActive(false);
        return &item;
    };
}

// The boost of a skin group just unpacked from a gift, under the name field; hidden until then.
void BuildBoostPlate(Engine::Scene& scene, SceneObject& view, MainMenuUI& menu) {
    menu._boostPlate = SkinScreens::SkinScreenBuild::BoostPlate(scene, view, {0.5f, 1.0f}, {0.0f, -240.0f});
    SceneObject& plate = *menu._boostPlate._gameObject;
    auto& tweener = plate.AddComponent<Util::ABTweener>();
    tweener.Target = &plate.GetTransform();
    tweener.DurationToB = 0.35f;
    tweener.DurationToA = 0.25f;
    // Puts the plate at one end of its tween before it is hidden, so the first showing does not
    // begin from the state it was built in.
    tweener.ForceA();
    plate.SetActive(false);
    menu._boostPlateTweener = &tweener;
}

// A full-screen question with two pills, built hidden; the menu gets the root to show and both
// buttons to listen to.
void BuildQuitPrompt(Engine::Scene& scene, SceneObject& view, MainMenuUI& menu) {
    RectTransform& root = Stretched(scene, view, "QuitPrompt");
    // The cover takes presses that miss the two pills, so the widgets beneath do not answer while
    // the question is open.
    Shape(root.Object(), ImageShape::Rectangle, UIBuild::Cover).RaycastTarget = true;
    RectTransform& card = Rect(scene, root.Object(), "Card", {0.5f, 0.5f}, {0.0f, 80.0f}, {860.0f, 460.0f});
    Shape(card.Object(), ImageShape::RoundedRectangle, glm::vec4(0.09f, 0.11f, 0.16f, 0.96f), 56.0f);
    RectTransform& question =
        Rect(scene, card.Object(), "Question", {0.5f, 1.0f}, {0.0f, -60.0f}, {780.0f, 150.0f});
    BoundLabel(question.Object(), "quitQuestion", 70.0f);
    // The pills are 340 wide and stand 200 to either side of the middle, which leaves 60 units
    // between them.
    UIBuild::PillButton yes = UIBuild::Pill(scene, card.Object(), "Yes", {0.5f, 0.0f}, {-200.0f, 60.0f},
                                            {340.0f, 140.0f}, OffRed, 60.0f);
    Progress::LocaleExt::Bind(*yes.Caption, "quitYes");
    UIBuild::PillButton no = UIBuild::Pill(scene, card.Object(), "No", {0.5f, 0.0f}, {200.0f, 60.0f},
                                           {340.0f, 140.0f}, PlayGreen, 60.0f);
    Progress::LocaleExt::Bind(*no.Caption, "quitNo");
    root.Object().SetActive(false);
    menu.quitPrompt = &root.Object();
    menu.quitYesBtn = yes.Button;
    menu.quitNoBtn = no.Button;
}

} // namespace

// Puts the menu together and returns its behaviour, which holds pointers to the pieces made here.
// Content may lack levels, models, effects, skins or the game camera: each is tested before it is
// read here, and the part that needs it stays empty or is left out.
MainMenuUI& MainMenuScreen::Build(Engine::Scene& scene, SceneObject& canvas, SceneObject& behaviours,
                                  Engine::Canvas& canvasComponent, const MainMenuContent& content) {
    SceneObject& logic = scene.CreateObject("MainMenuUI", &behaviours);
    World world = BuildWorld(scene, logic, content);

    RectTransform& view = Stretched(scene, canvas, ScreenName);
    // Drags anywhere the widgets leave free move the carousel.
    RectTransform& drag = Stretched(scene, view.Object(), "Carousel");
    // Made first in the view, so widgets added later lie over it and get the press before it.
    Shape(drag.Object(), ImageShape::Rectangle, Clear).RaycastTarget = true;
    drag.Object().AddComponent<CarouselDragArea>()._levels = world.Strip;

    auto& menu = logic.AddComponent<MainMenuUI>();
    menu.rootView = &view.Object();
    menu._levelsSettings = content.Levels;
    menu.mainMenuLevels = world.Strip;
    menu.harvester = world.Harvester;
    menu.menuView = world.Root;
    // Moved out, so world.Grounds must not be read after this.
    menu.fieldGrounds = std::move(world.Grounds);
    // The soil slot is looked up once, since the grounds are all made from this model; without the
    // model the menu keeps its default slot.
    if (const Engine::Model* field =
            content.Models ? content.Models->Find(MainMenuScreen::FieldModel) : nullptr)
        menu.fieldSoilSlot = field->SlotIndex("soil");
    menu._camera = world.Camera;
    menu._canvas = &canvasComponent;
    menu._elementsColor = Gold;
    BuildBestBar(scene, view.Object(), logic, menu, canvasComponent, world.Camera);
    BuildNameField(scene, view.Object(), menu);
    BuildNextField(scene, view.Object(), logic, menu, content.Levels);
    BuildOffers(scene, view.Object(), menu);
    BuildPlay(scene, view.Object(), menu);
    BuildBoostPlate(scene, view.Object(), menu);
    BuildIcons(scene, view.Object(), menu);
    BuildSettings(scene, view.Object(), logic, menu, canvasComponent);
    // The skin screen over the menu, its button beside the settings (under the input blocker).
    if (content.Skins) {
        SkinScreens::SkinScreenBuild::Content skins;
        skins.Skins = content.Skins;
        skins.Levels = content.Levels;
        skins.Models = content.Models;
        skins.ColorSlot = content.ColorSlot;
        // The same reel position and scales as the menu harvester got, so the two displays agree.
        skins.ReelPosition = content.ReelPosition;
        skins.SmallReel = content.SmallReel;
        skins.BigReel = content.BigReel;
        // These are the object names given by the builders above; renaming one there drops it from
        // this list without an error, because a name not found is skipped.
        for (const char* element :
             {"Carousel", "Name", "NextField", "Offers", "Play", "FlyingPlants", "SettingsPanel", "Settings"})
            if (SceneObject* e = view.Object().Find(element)) skins.MenuElements.push_back(e);
        // The carousel's world too: its camera would draw the fields under the screen for nothing.
        skins.MenuElements.push_back(world.Root);
        menu.skinScreen =
            SkinScreens::SkinScreenBuild::Build(scene, canvas, view.Object(), behaviours, skins).Screen;
    }
    // While input is blocked, presses land here and nowhere else.
    RectTransform& blocker = Stretched(scene, view.Object(), "Blocker");
    // Made after the widgets and transparent: switched on, it swallows presses without changing
    // the picture. The quit prompt is built later still, so it lies above the blocker and can be
    // answered.
    Shape(blocker.Object(), ImageShape::Rectangle, Clear).RaycastTarget = true;
    blocker.Object().SetActive(false);
    menu.disableInputObj = &blocker.Object();
    BuildQuitPrompt(scene, view.Object(), menu);
    menu.imagesForColorize = {};
    menu.labelsForColorize = {};
    return menu;
}

// Adds the start-up bar to a loading view passed in by the caller. Run it after Build, because it
// takes the harvester from the finished menu.
void MainMenuScreen::BuildStartUpLoading(Engine::Scene& scene, SceneObject& loadingView,
                                         SceneObject& behaviours, MainMenuUI& menu) {
    RectTransform& bar = Rect(scene, loadingView, "Progress", {0.5f, 0.5f}, {0.0f, -170.0f}, {640.0f, 46.0f});
    Shape(bar.Object(), ImageShape::RoundedRectangle, glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), 23.0f);
    RectTransform& area = Stretched(scene, bar.Object(), "Fill", glm::vec2(6.0f));
    Image& fill = Shape(area.Object(), ImageShape::RoundedRectangle, Gold, 17.0f);
    fill.Fill = Engine::FillMethod::Horizontal;
    fill.Origin = Engine::FillOrigin::Left;
    // Empty to begin with; the fill then grows from the left as its share rises.
    fill.FillAmount = 0.0f;
    // Only the bar's object is switched off; the behaviours sit on their own object and hold a
    // pointer to this one to show it.
    bar.Object().SetActive(false);
    SceneObject& logic = scene.CreateObject("StartUpLoading", &behaviours);
    auto& progress = logic.AddComponent<ProgressBarUI>();
    progress._progressBar = &fill;
    progress._fillSpeed = 2.5f;
    auto& loading = logic.AddComponent<StartUpLoading>();
    loading._barRoot = &bar.Object();
    loading._bar = &progress;
    loading._harvester = menu.harvester;
}

} // namespace UI::MainMenu
