/*
 * Assembles the game scene's interface in one pass and wires it together with plain pointers. Each
 * helper creates one view under the canvas and hands its texts, images and rects to the behaviour
 * that will drive it. The HUD and screen behaviours sit in a separate object tree, while plates,
 * labels and level-up pop-ups carry their own component. GameScreens::Build calls the helpers in
 * drawing order, since a later sibling covers an earlier one, and keeps both trees inactive until
 * the fields are set. The label and pop-up builders are also stored as factories, so they can run
 * again after Build has returned.
 */
#include "ui/GameScreens.h"

#include "ui/Boosters/BoosterHudPanels.h"
#include "ui/EndScreens.h"
#include "ui/GamePlayUI.h"
#include "ui/GameTimerUI.h"
#include "ui/LevelUpItem.h"
#include "ui/LevelUpPanel.h"
#include "ui/LoadingScreen.h"
#include "ui/MainMenu/ComfortSettingsUI.h"
#include "ui/MainMenu/MainMenuScreen.h"
#include "ui/MainMenu/MainMenuUI.h"
#include "ui/NumberTexts.h"
#include "ui/OSDManager.h"
#include "ui/PlayerOSDUI.h"
#include "ui/RankPlateUI.h"
#include "ui/RankerManager.h"
#include "ui/SplashOverlayBlocker.h"
#include "ui/UIBuild.h"
#include "ui/UIManager.h"
#include "ui/WaitingScreen.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/LocaleExt.h"
#include "util/ABTweener.h"

#include <string>

namespace UI {

namespace {

using Engine::Image;
using Engine::ImageShape;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Text;

// ---- the designers' values: colours, sizes (canvas units of the 1080 x 1920 reference), texts

using UIBuild::Bar;
using UIBuild::BoundLabel;
using UIBuild::FieldGreen;
using UIBuild::Gold;
using UIBuild::Label;
using UIBuild::Rect;
using UIBuild::Shape;
using UIBuild::Stretched;
using UIBuild::White;

// Backing of the clock, partly transparent so the match stays visible behind the digits.
const glm::vec4 PlateDark{0.07f, 0.09f, 0.13f, 0.62f};
// Track behind the share bar's fill. The floating labels take TrackLight instead, for the reason
// given in BuildLabel.
const glm::vec4 TrackDark{0.0f, 0.0f, 0.0f, 0.38f};
const glm::vec4 TrackLight{1.0f, 1.0f, 1.0f, 0.85f};

constexpr float Margin = 40.0f;
// The height also places the share bar: 40 of margin, 110 of clock and a gap of 18 put that bar at
// -168 from the top, so a taller clock pushes it down without another edit.
const glm::vec2 TimerSize{310.0f, 110.0f};
// Narrow enough to clear the leaderboard beside it.
const glm::vec2 ShareBarSize{340.0f, 52.0f};
// The row in BuildPlate uses up this width exactly: 6 padding + 46 badge + 163 name + 4 gap + 86
// share + three spacings of 5 + 14 padding = 334. Widening one part means taking the same amount
// from another or growing the plate.
const glm::vec2 PlateSize{334.0f, 58.0f};
// Read twice in Build, for the ranker's own spacing and for the height of the board, so that both
// agree.
constexpr float PlateSpacing = 8.0f;
const glm::vec2 LabelSize{320.0f, 86.0f};
// Labels float this far above the harvester's centre on screen.
const glm::vec2 LabelOffset{0.0f, 330.0f};
// Goes to OSDManager as its template count. It is a number of its own and does not follow
// PlateCount, although both are 8.
constexpr int LabelPrewarm = 8;

// ---- the HUD

GameTimerUI& BuildTimer(Engine::Scene& scene, SceneObject& hud, GameTimerUI& timer) {
    // The corner radius is half the height, 55 units, which rounds the ends into full half
    // circles.
    RectTransform& root = Rect(scene, hud, "Timer", {0.5f, 1.0f}, {0.0f, -Margin}, TimerSize);
    Shape(root.Object(), ImageShape::RoundedRectangle, PlateDark, TimerSize.y * 0.5f);

    // Two rings share this rect. The faint one stays whole as the track; the gold one is created
    // after it, so it draws on top, and has the same thickness so that it covers the track
    // exactly.
    RectTransform& ring = Rect(scene, root.Object(), "Ring", {0.0f, 0.5f}, {14.0f, 0.0f}, {82.0f, 82.0f});
    Image& back = Shape(ring.Object(), ImageShape::Ring, glm::vec4(1.0f, 1.0f, 1.0f, 0.22f));
    back.RingThickness = 12.0f;
    RectTransform& fill = Stretched(scene, ring.Object(), "Fill");
    Image& drain = Shape(fill.Object(), ImageShape::Ring, Gold);
    drain.RingThickness = 12.0f;
    // The fill runs clockwise from the top, and GameTimerUI writes only its FillAmount: 1 is a
    // full ring at the start of a round, 0 an empty one at the end.
    drain.Fill = Engine::FillMethod::Radial;
    drain.Origin = Engine::FillOrigin::Top;
    drain.FillClockwise = true;
    RectTransform& dot = Rect(scene, ring.Object(), "Hub", {0.5f, 0.5f}, {0.0f, 0.0f}, {22.0f, 22.0f});
    Shape(dot.Object(), ImageShape::Ellipse, Gold);

    // Minutes, a colon of two dots, seconds: one row.
    RectTransform& digits =
        Rect(scene, root.Object(), "Digits", {0.0f, 0.5f}, {118.0f, 0.0f}, {206.0f, 100.0f});
    // The row sets the children's places, hence their empty positions. They need 86 + 4 + 14 + 4 +
    // 86 = 194 of the 206 units.
    auto& row = digits.Object().AddComponent<Engine::LayoutGroup>();
    row.Spacing = 4.0f;
    RectTransform& minutes = Rect(scene, digits.Object(), "Minutes", {0.5f, 0.5f}, {}, {86.0f, 96.0f});
    Text& minutesText = Label(minutes.Object(), 66.0f);
    RectTransform& colon = Rect(scene, digits.Object(), "Colon", {0.5f, 0.5f}, {}, {14.0f, 60.0f});
    // The dots are shapes rather than a glyph, anchored at 78 and 22 per cent of the colon's 60
    // units, which is about 17 units above and below its middle.
    for (int i = 0; i < 2; ++i) {
        RectTransform& d = Rect(scene, colon.Object(), i == 0 ? "Upper" : "Lower",
                                {0.5f, i == 0 ? 0.78f : 0.22f}, {}, {12.0f, 12.0f});
        Shape(d.Object(), ImageShape::Ellipse, White);
    }
    RectTransform& seconds = Rect(scene, digits.Object(), "Seconds", {0.5f, 0.5f}, {}, {86.0f, 96.0f});
    Text& secondsText = Label(seconds.Object(), 66.0f);

    // The countdown message in the middle of the screen, faded out between thresholds.
    RectTransform& message = Rect(scene, hud, "Countdown", {0.5f, 0.5f}, {0.0f, 300.0f}, {960.0f, 170.0f});
    // The group starts fully transparent, so no message shows before the first threshold, and it
    // lets presses through because the message rect lies across the middle of the play area.
    auto& group = message.Object().AddComponent<Engine::CanvasGroup>();
    group.Alpha = 0.0f;
    group.BlocksRaycasts = false;
    Text& messageText = Label(message.Object(), 100.0f, Engine::HorizontalAlign::Center, Gold);

    timer.m_TimerFiller = &drain;
    timer._minutesText = &minutesText;
    timer._secondsText = &secondsText;
    timer.m_LastSecText = &messageText;
    // The order must be descending: UpdateTime compares the time left with one entry at a time and
    // moves on only after that entry has been reached.
    timer.m_LastSeconds = {30, 10, 5, 4, 3, 2, 1};
    // Both tweens restart together at a threshold. The pop shrinks the text from 1.7 to full size
    // in 0.35 s; the fade waits 0.6 s and takes 0.3 s. The message is therefore gone after 0.9 s,
    // before the next one is due in the one-second steps from 5 to 1.
    UITweenAnimation pop;
    pop.What = UITweenAnimation::Kind::Scale;
    pop.Target = &message.GetTransform();
    pop.From = glm::vec3(1.7f);
    pop.To = glm::vec3(1.0f);
    pop.Duration = 0.35f;
    pop.Easing = Engine::Tweening::Ease::OutBack;
    UITweenAnimation fade;
    fade.What = UITweenAnimation::Kind::Fade;
    fade.Group = &group;
    fade.From = glm::vec3(1.0f);
    fade.To = glm::vec3(0.0f);
    fade.Duration = 0.3f;
    fade.Delay = 0.6f;
    fade.Easing = Engine::Tweening::Ease::InQuad;
    // The list holds copies, so changes to pop or fade after this line would not reach the timer.
    // The pointers inside them still lead to the message object and its group.
    timer.m_Animations = {pop, fade};
    return timer;
}

// Fills in a PlayerOSDUI that already lives on the HUD's logic object and gives it a fixed place
// under the clock. BuildLabel uses the same class for the labels that float over harvesters, with
// a name and without a percentage.
PlayerOSDUI& BuildShareBar(Engine::Scene& scene, SceneObject& hud, PlayerOSDUI& bar) {
    RectTransform& root =
        Rect(scene, hud, "MyShare", {0.5f, 1.0f}, {0.0f, -Margin - TimerSize.y - 18.0f}, ShareBarSize);
    // Bar reports the fill image through this pointer, so it can be listed among the parts that
    // take the player's colour.
    Image* fill = nullptr;
    Engine::Slider& slider = Bar(scene, root.Object(), TrackDark, 6.0f, &fill);
    RectTransform& percent = Stretched(scene, root.Object(), "Percent");
    Text& text = Label(percent.Object(), 36.0f);
    bar.m_Root = &root;
    bar.m_ProgressBar = &slider;
    bar.m_Colorables = {fill};
    bar._showPercentage = true;
    bar._percentageText = &text;
    bar._percentageTextGO = &percent.Object();
    // No name text is built for this bar, so the flag has to say so.
    bar._hasPlayerNameText = false;
    return bar;
}

// Builds one leaderboard row under board. Its position is left at zero because RankerManager
// arranges the plates. The children are created back to front: rim, coloured back, then the row of
// texts.
RankPlateUI& BuildPlate(Engine::Scene& scene, SceneObject& board, int index) {
    RectTransform& root = Rect(scene, board, "Plate" + std::to_string(index), {0.0f, 1.0f}, {}, PlateSize);
    // The user's plate wears a white rim.
    RectTransform& rim = Stretched(scene, root.Object(), "Rim", glm::vec2(-4.0f));
    // The negative inset lets the rim stick out 4 units on each side of the plate. Its radius
    // grows by the same 4, from 29 to 33, so the white edge keeps an even width around the rounded
    // ends.
    Shape(rim.Object(), ImageShape::RoundedRectangle, White, PlateSize.y * 0.5f + 4.0f);
    RectTransform& back = Stretched(scene, root.Object(), "Back");
    // Opaque: a plate passing over another hides its letters rather than showing them through.
    Image& fill = Shape(back.Object(), ImageShape::RoundedRectangle, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f),
                        PlateSize.y * 0.5f);

    // The row is a child of its own because the layout group would otherwise arrange the rim and
    // the back as well.
    RectTransform& row = Stretched(scene, root.Object(), "Row");
    auto& layout = row.Object().AddComponent<Engine::LayoutGroup>();
    layout.Spacing = 5.0f;
    layout.PaddingLeft = 6.0f;
    layout.PaddingRight = 14.0f;
    layout.ChildAlignment = {0.0f, 0.5f};
    RectTransform& badge = Rect(scene, row.Object(), "Place", {0.5f, 0.5f}, {}, {46.0f, 46.0f});
    Shape(badge.Object(), ImageShape::Ellipse, glm::vec4(0.0f, 0.0f, 0.0f, 0.28f));
    RectTransform& placeRect = Stretched(scene, badge.Object(), "Number");
    Text& place = Label(placeRect.Object(), 27.0f);
    RectTransform& nameRect = Rect(scene, row.Object(), "Name", {0.5f, 0.5f}, {}, {163.0f, 52.0f});
    Text& name = Label(nameRect.Object(), 28.0f, Engine::HorizontalAlign::Left);
    // A little more room between the name and the share than the row's spacing: at the larger
    // text sizes both fill their boxes, and they would read as one word.
    Rect(scene, row.Object(), "Gap", {0.5f, 0.5f}, {}, {4.0f, 52.0f});
    RectTransform& percentRect = Rect(scene, row.Object(), "Percent", {0.5f, 0.5f}, {}, {86.0f, 52.0f});
    Text& percent = Label(percentRect.Object(), 28.0f, Engine::HorizontalAlign::Right);

    auto& plate = root.Object().AddComponent<RankPlateUI>();
    plate.m_Root = &root;
    plate._rectTransform = &root;
    plate._playerText = &name;
    plate._percentageText = &percent;
    plate._placeText = &place;
    // The place number is left out of the coloured texts, since it sits on the badge's own dark
    // disc.
    plate._textsToColor = {&name, &percent};
    plate._graphicsToColor = {&fill};
    plate._userHighlight = &rim.Object();
    plate._fadeGroup = &root.Object().AddComponent<Engine::CanvasGroup>();
    // Off by default, so a plate shows no rim until the highlight is switched on for the user's
    // row.
    rim.Object().SetActive(false);
    return plate;
}

// Builds one floating label. The stretched holder carries the component and is switched on and
// off, while the body inside it is the part that gets moved, as m_Root. The label is handed back
// inactive, so a spare one draws nothing.
PlayerOSDUI* BuildLabel(Engine::Scene& scene, SceneObject& parent, int index) {
    RectTransform& holder = Stretched(scene, parent, "Label" + std::to_string(index));
    RectTransform& body = Rect(scene, holder.Object(), "Body", {0.5f, 0.5f}, {}, LabelSize);
    // The column stacks name over bar: 54 + 4 + 24 = 82 of the 86 units in LabelSize.
    auto& column = body.Object().AddComponent<Engine::LayoutGroup>();
    column.Direction = Engine::LayoutGroup::Axis::Vertical;
    column.Spacing = 4.0f;
    RectTransform& nameRect = Rect(scene, body.Object(), "Name", {0.5f, 0.5f}, {}, {LabelSize.x, 54.0f});
    Text& name = Label(nameRect.Object(), 38.0f);
    RectTransform& barRect = Rect(scene, body.Object(), "Level", {0.5f, 0.5f}, {}, {170.0f, 24.0f});
    Image* fill = nullptr;
    // A light track: the bar reads over crops, stubble and dark harvester roofs alike.
    Engine::Slider& slider = Bar(scene, barRect.Object(), TrackLight, 4.0f, &fill);

    auto& label = holder.Object().AddComponent<PlayerOSDUI>();
    label.m_Root = &body;
    label.m_Offset = LabelOffset;
    label.m_PlayerNameText = &name;
    label.m_ProgressBar = &slider;
    label.m_Colorables = {fill};
    holder.Object().SetActive(false);
    return &label;
}

// Builds one level-up pop-up with the same split as BuildLabel: an inactive, stretched holder with
// the component, and an inner rect that is the moving part. Canvas and camera are passed in
// because the item has to turn a place in the world into a place on the canvas.
LevelUpItem* BuildLevelUp(Engine::Scene& scene, SceneObject& parent, int index, Engine::Canvas* canvas,
                          Engine::CameraComponent* camera) {
    RectTransform& holder = Stretched(scene, parent, "LevelUp" + std::to_string(index));
    RectTransform& pop = Rect(scene, holder.Object(), "Pop", {0.5f, 0.5f}, {}, {440.0f, 96.0f});
    Text& text = BoundLabel(pop.Object(), "levelUp", 60.0f, Gold);
    auto& item = holder.Object().AddComponent<LevelUpItem>();
    item._levelText = &text;
    item._root = &pop;
    item._camera = camera;
    item._canvas = canvas;
    // Long enough to be read on a phone.
    item.m_Duration = 0.9f;
    holder.Object().SetActive(false);
    return &item;
}

// ---- the other screens

void BuildWaiting(Engine::Scene& scene, SceneObject& canvas, WaitingScreen& screen) {
    RectTransform& root = Stretched(scene, canvas, "WaitingScreen");
    // The cover takes raycasts, so presses stop here while the screen is up instead of reaching
    // the HUD or menu below.
    Shape(root.Object(), ImageShape::Rectangle, UIBuild::Cover).RaycastTarget = true;
    RectTransform& columns =
        Rect(scene, root.Object(), "Columns", {0.5f, 0.5f}, {0.0f, 60.0f}, {300.0f, 140.0f});
    auto& row = columns.Object().AddComponent<Engine::LayoutGroup>();
    row.Spacing = 22.0f;
    // Aligning to the bottom gives the columns a common base line. Their width is 5 x 36 + 4 x 22
    // = 268 of the 300 units.
    row.ChildAlignment = {0.5f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        RectTransform& col =
            Rect(scene, columns.Object(), "Column" + std::to_string(i), {0.5f, 0.0f}, {}, {36.0f, 96.0f});
        Shape(col.Object(), ImageShape::RoundedRectangle, Gold, 18.0f);
        // The columns are listed from left to right, in the order they are created.
        screen.columnList.push_back(&col);
    }
    RectTransform& text = Rect(scene, root.Object(), "Text", {0.5f, 0.5f}, {0.0f, -90.0f}, {900.0f, 90.0f});
    BoundLabel(text.Object(), "pleaseWait", 56.0f);
    screen.rootView = &root.Object();
}

// Unlike the waiting screen, this one has an opaque-style field colour and the game title. Build
// needs rootView set here before it can add the start-up loading part of the menu.
void BuildLoading(Engine::Scene& scene, SceneObject& canvas, LoadingScreen& screen) {
    RectTransform& root = Stretched(scene, canvas, "LoadingScreen");
    Shape(root.Object(), ImageShape::Rectangle, FieldGreen).RaycastTarget = true;
    RectTransform& title =
        Rect(scene, root.Object(), "Title", {0.5f, 0.5f}, {0.0f, 120.0f}, {960.0f, 180.0f});
    BoundLabel(title.Object(), "gameTitle", 130.0f, Gold);
    RectTransform& text = Rect(scene, root.Object(), "Text", {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 90.0f});
    BoundLabel(text.Object(), "loading", 56.0f);
    screen.rootView = &root.Object();
}

// Repeats the loading screen's colour and title without its text line. The blocker receives the
// object to remove or hide through _root.
void BuildSplash(Engine::Scene& scene, SceneObject& canvas, SplashOverlayBlocker& blocker) {
    RectTransform& root = Stretched(scene, canvas, "Splash");
    Shape(root.Object(), ImageShape::Rectangle, FieldGreen).RaycastTarget = true;
    RectTransform& title = Rect(scene, root.Object(), "Title", {0.5f, 0.5f}, {0.0f, 60.0f}, {960.0f, 180.0f});
    BoundLabel(title.Object(), "gameTitle", 130.0f, Gold);
    blocker._root = &root.Object();
}

} // namespace

// Needs a scene; menu and boosters may be null, which leaves the matching pointers in the result
// null as well. The order of the calls below is the drawing order and must not be changed freely.
GameScreens GameScreens::Build(Engine::Scene& scene, Engine::FontAtlas* font,
                               Engine::CameraComponent* gameCamera, const MainMenu::MainMenuContent* menu,
                               const BoosterPanelsContent* boosters) {
    GameScreens out;
    NumberTexts::Prewarm();
    // Inactive while it is put together, so every behaviour wakes with its fields set.
    SceneObject& behaviours = scene.CreateObject("Screens");
    behaviours.SetActive(false);
    SceneObject& canvasObject = scene.CreateObject(CanvasName);
    // The canvas tree is held back for the same reason as the behaviours: the rank plates, labels
    // and pop-ups in it have components too.
    canvasObject.SetActive(false);
    out.Canvas = &canvasObject.AddComponent<Engine::Canvas>();
    out.Canvas->SetFont(font);
    out.Canvas->SortingOrder = CanvasSortingOrder;
    // The saved text size and motion setting hold from the first frame (the splash).
    MainMenu::ComfortSettingsUI::Apply(*out.Canvas);

    // The HUD's view, with its parts in draw order.
    RectTransform& hudView = Stretched(scene, canvasObject, "GamePlayHUD");
    SceneObject& hud = hudView.Object();
    // Labels, pop-ups and the leaderboard are created before the clock and the share bar, so those
    // two stay readable when a label drifts under them.
    RectTransform& labels = Stretched(scene, hud, "Labels");
    RectTransform& levelUps = Stretched(scene, hud, "LevelUps");
    // The board is tall enough for all plates: (58 + 8) x 8 = 528 units.
    RectTransform& board = Rect(scene, hud, "Ranker", {0.0f, 1.0f}, {28.0f, -Margin},
                                {PlateSize.x, (PlateSize.y + PlateSpacing) * PlateCount});

    auto& manager = behaviours.AddComponent<UIManager>();
    // A child of the inactive behaviours object, so the components added to it below do not wake
    // yet.
    SceneObject& hudLogic = scene.CreateObject("GamePlayUI", &behaviours);
    auto& gamePlay = hudLogic.AddComponent<GamePlayUI>();
    gamePlay.rootView = &hud;
    gamePlay.timer = &BuildTimer(scene, hud, hudLogic.AddComponent<GameTimerUI>());
    gamePlay.m_BestScore = &BuildShareBar(scene, hud, hudLogic.AddComponent<PlayerOSDUI>());

    auto& ranker = hudLogic.AddComponent<RankerManager>();
    ranker.m_PlateOffset = {0.0f, -1.0f};
    ranker._initialOffset = {0.0f, 1.0f};
    ranker.m_PlateSpacing = PlateSpacing;
    for (int i = 0; i < PlateCount; ++i)
        ranker._plates.push_back(&BuildPlate(scene, board.Object(), i));

    auto& osd = hudLogic.AddComponent<OSDManager>();
    osd.m_TemplatesCount = LabelPrewarm;
    osd.m_Root = &labels.Object();
    osd._canvas = out.Canvas;
    osd._camera = gameCamera;
    // The counter lives inside the lambda, hence mutable, and gives each label its own name:
    // Label0, Label1 and so on. The scene is captured by reference and has to outlive the manager
    // that keeps this factory.
    osd.m_Prefab = [&scene, count = 0](SceneObject& parent) mutable {
        return BuildLabel(scene, parent, count++);
    };

    auto& levelUp = hudLogic.AddComponent<LevelUpPanel>();
    levelUp._itemsRoot = &levelUps.Object();
    levelUp._prewarm = 4;
    // The canvas pointer is captured by value. A reference to out would dangle, because out is a
    // local of Build and the factory may be called later.
    levelUp._levelUpItem = [&scene, count = 0, canvas = out.Canvas, gameCamera](SceneObject& parent) mutable {
        return BuildLevelUp(scene, parent, count++, canvas, gameCamera);
    };

    // The booster panels, above every other part of the HUD.
    if (boosters) {
        const BoosterHudPanels panels = BoosterHudPanels::Build(scene, hud, hudLogic, *boosters);
        out.BoosterIcons = panels.Icons;
        out.BoosterOffers = panels.Offers;
    }

    // The main menu, below the end of a match (the rate-us prompt also opens over the menu).
    if (menu) {
        // The menu joins the manager's screen list here because it is optional; the HUD and the
        // two overlays have fields of their own, set further down.
        out.Menu = &MainMenu::MainMenuScreen::Build(scene, canvasObject, behaviours, *out.Canvas, *menu);
        manager._allScreens.push_back(out.Menu);
    }
    // The end of a match and the pause overlay, then the overlays and the splash cover above everything.
    out.End = EndScreens::Build(scene, canvasObject, behaviours, manager);
    auto& waiting = scene.CreateObject("WaitingScreen", &behaviours).AddComponent<WaitingScreen>();
    BuildWaiting(scene, canvasObject, waiting);
    auto& loading = scene.CreateObject("LoadingScreen", &behaviours).AddComponent<LoadingScreen>();
    BuildLoading(scene, canvasObject, loading);
    // Has to follow BuildLoading, which sets the rootView dereferenced here, and needs the menu as
    // well.
    if (out.Menu)
        MainMenu::MainMenuScreen::BuildStartUpLoading(scene, *loading.rootView, behaviours, *out.Menu);
    // Built last, so its view is the topmost child of the canvas and hides all the rest at
    // start-up.
    auto& splash =
        scene.CreateObject("SplashOverlayBlocker", &behaviours).AddComponent<SplashOverlayBlocker>();
    BuildSplash(scene, canvasObject, splash);

    manager.gamePlayHUD = &gamePlay;
    manager.waitingScreen = &waiting;
    manager.loadingScreen = &loading;

    // The canvas goes first, so the views are already active when the behaviours wake and can be
    // hidden or shown by them. By now each pointer set above is in place.
    canvasObject.SetActive(true);
    behaviours.SetActive(true);
    // The result only points at components owned by the scene; copying it is cheap, and the
    // pointers last as long as those objects do.
    out.Manager = &manager;
    out.Hud = &gamePlay;
    out.Ranker = &ranker;
    out.Labels = &osd;
    return out;
}

} // namespace UI
