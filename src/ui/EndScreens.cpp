/*
 * Builds five full-screen views out of plain shapes and wires them to the behaviours that run
 * them. Build takes the screens one by one: a logic object goes under the behaviours holder, the
 * matching view goes under the canvas, and a helper hands pointers to the view's buttons, images
 * and texts to the behaviour's public fields. The two result screens share the title, harvest
 * panel and button column. Order counts: views draw in the order they are created, and a screen's
 * _root must be set before the manager is told of it.
 */
#include "ui/EndScreens.h"

#include "ui/GOHarvestPanelUI.h"
#include "ui/GOPlantItemUI.h"
#include "ui/GameOverUI.h"
#include "ui/PauseOverlay.h"
#include "ui/PercentBar.h"
#include "ui/PlantIconUI.h"
#include "ui/PlayerTable.h"
#include "ui/PlayerTableItem.h"
#include "ui/RateUsScreen.h"
#include "ui/ReviveScreen.h"
#include "ui/StarButton.h"
#include "ui/TimeoutUI.h"
#include "ui/UIBuild.h"
#include "ui/UIManager.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/ButtonClickSFX.h"
#include "progress/LocaleExt.h"

#include <string>

namespace UI {

namespace {

using Engine::Image;
using Engine::ImageShape;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Text;
using UIBuild::AdSign;
using UIBuild::BoundLabel;
using UIBuild::Gold;
using UIBuild::Label;
using UIBuild::Pill;
using UIBuild::Rect;
using UIBuild::Shape;
using UIBuild::Stretched;
using UIBuild::White;

// ---- the designers' values: colours and sizes (canvas units of the 1080 x 1920 reference)

const glm::vec4 Dim{0.02f, 0.03f, 0.06f, 0.66f};
const glm::vec4 CardColor{0.09f, 0.11f, 0.16f, 0.95f};
const glm::vec4 CardRim{1.0f, 1.0f, 1.0f, 0.12f};
const glm::vec4 Well{0.0f, 0.0f, 0.0f, 0.3f};
const glm::vec4 GoGreen{0.24f, 0.74f, 0.32f, 1.0f};
const glm::vec4 AdOrange{1.0f, 0.6f, 0.12f, 1.0f};
const glm::vec4 MenuBlue{0.25f, 0.5f, 0.9f, 1.0f};
const glm::vec4 Coral{1.0f, 0.42f, 0.32f, 1.0f};
// Opaque: the pieces of a star overlap at their edges.
const glm::vec4 StarDim{0.27f, 0.3f, 0.37f, 1.0f};
const glm::vec4 FaintText{1.0f, 1.0f, 1.0f, 0.82f};

// A full-screen cover that catches every press below it.
RectTransform& Cover(Engine::Scene& scene, SceneObject& canvas, const std::string& name) {
    // The returned rect is the parent of the screen's whole content, so switching this one object
    // off hides the screen and lets presses through again.
    RectTransform& root = Stretched(scene, canvas, name);
    Shape(root.Object(), ImageShape::Rectangle, Dim).RaycastTarget = true;
    return root;
}

// A rounded card with a faint rim.
RectTransform& Card(Engine::Scene& scene, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    // The rim is the larger shape and the face lies on it with a margin of 5, so a 920 wide card
    // has a 910 wide face. The rim is what is returned: content becomes its later children and
    // therefore draws over the face.
    RectTransform& rim = Rect(scene, parent, "Card", {0.5f, 0.5f}, position, size);
    Shape(rim.Object(), ImageShape::RoundedRectangle, CardRim, 64.0f);
    RectTransform& face = Stretched(scene, rim.Object(), "Face", glm::vec2(5.0f));
    Shape(face.Object(), ImageShape::RoundedRectangle, CardColor, 60.0f);
    return rim;
}

// A plain text button (no face): the decline and cancel choices.
Engine::Button& TextButton(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                           const char* key, glm::vec2 position, glm::vec2 size) {
    RectTransform& root = Rect(scene, parent, name, {0.5f, 0.5f}, position, size);
    // Invisible, but it catches the press.
    Shape(root.Object(), ImageShape::RoundedRectangle, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)).RaycastTarget =
        true;
    RectTransform& caption = Stretched(scene, root.Object(), "Caption");
    Text& text = BoundLabel(caption.Object(), key, 58.0f, FaintText);
    auto& button = root.Object().AddComponent<Engine::Button>();
    Presentation::ButtonClickSFX::Equip(root.Object());
    // The caption is the button's graphic because the press area has zero alpha, so a tint on it
    // would not be seen.
    button.TargetGraphic = &text;
    return button;
}

// ---- the revive offer

void BuildRevive(Engine::Scene& scene, SceneObject& canvas, ReviveScreen& screen) {
    RectTransform& root = Cover(scene, canvas, "ReviveScreen");
    SceneObject& view = root.Object();
    RectTransform& title = Rect(scene, view, "Title", {0.5f, 0.5f}, {0.0f, 470.0f}, {980.0f, 170.0f});
    Text& titleText = BoundLabel(title.Object(), "reviveTitle", 118.0f, Gold);
    RectTransform& hint = Rect(scene, view, "Hint", {0.5f, 0.5f}, {0.0f, 350.0f}, {940.0f, 90.0f});
    BoundLabel(hint.Object(), "reviveHint", 52.0f, FaintText);

    RectTransform& timer = Rect(scene, view, "Timer", {0.5f, 0.5f}, {0.0f, 20.0f}, {440.0f, 440.0f});
    // The faint ring is the track. The gold ring above it has the same size and the same thickness
    // of 34, so a full timer covers the track exactly.
    Image& back = Shape(timer.Object(), ImageShape::Ring, glm::vec4(1.0f, 1.0f, 1.0f, 0.16f));
    back.RingThickness = 34.0f;
    RectTransform& ringRect = Stretched(scene, timer.Object(), "Ring");
    Image& ring = Shape(ringRect.Object(), ImageShape::Ring, Gold);
    ring.RingThickness = 34.0f;
    // Radial from the top and clockwise makes the ring read like a clock face; the amount itself
    // is not set here but is reached through timerImage.
    ring.Fill = Engine::FillMethod::Radial;
    ring.Origin = Engine::FillOrigin::Top;
    ring.FillClockwise = true;
    // The margin of 52 less the ring's 34 leaves a gap of 18 between ring and disc, and the disc
    // comes out 440 - 2 * 52 = 336 across.
    RectTransform& disc = Stretched(scene, timer.Object(), "Disc", glm::vec2(52.0f));
    Shape(disc.Object(), ImageShape::Ellipse, glm::vec4(0.07f, 0.09f, 0.13f, 0.9f));
    RectTransform& count = Stretched(scene, disc.Object(), "Count");
    // A plain label without a locale key, unlike the title and hint, because it holds a number;
    // the screen reaches it through timerText.
    Text& countText = Label(count.Object(), 210.0f);

    UIBuild::PillButton revive =
        Pill(scene, view, "Revive", {0.5f, 0.5f}, {0.0f, -380.0f}, {700.0f, 170.0f}, GoGreen, 78.0f);
    Progress::LocaleExt::Bind(*revive.Caption, "reviveButton");
    AdSign(scene, revive);
    Engine::Button& noThanks =
        TextButton(scene, view, "NoThanks", "noThanks", {0.0f, -580.0f}, {560.0f, 110.0f});

    screen.rootView = &view;
    screen.timerRoot = &timer.Object();
    screen.timerImage = &ring;
    screen.timerText = &countText;
    screen.reviveBtn = revive.Button;
    screen.noThanksBtn = &noThanks;
    // Just the moving ring is listed for colouring; the track and the disc keep the colours given
    // above.
    screen.imagesForColorize = {&ring};
    screen.outlineTextForColorize = {};
    screen._elementsColor = Gold;
    (void)titleText;
}

// ---- parts of the result screens

GOHarvestPanelUI& BuildHarvestPanel(Engine::Scene& scene, SceneObject& parent, SceneObject& logic,
                                    glm::vec2 position) {
    // The panel's shapes go under the card while its behaviour goes on the logic object, so the
    // behaviour does not depend on the view being active.
    RectTransform& panel = Rect(scene, parent, "Harvest", {0.5f, 0.5f}, position, {820.0f, 300.0f});
    Shape(panel.Object(), ImageShape::RoundedRectangle, Well, 44.0f);
    RectTransform& header =
        Rect(scene, panel.Object(), "Header", {0.5f, 1.0f}, {0.0f, -12.0f}, {760.0f, 70.0f});
    BoundLabel(header.Object(), "plantsEarned", 46.0f, FaintText);
    RectTransform& rows = Rect(scene, panel.Object(), "Rows", {0.5f, 0.0f}, {0.0f, 18.0f}, {800.0f, 200.0f});
    auto& row = rows.Object().AddComponent<Engine::LayoutGroup>();
    // Four rows of 170 with three gaps of 26 take 680 + 78 = 758 of the 800 available. A larger
    // PlantRows needs narrower items or a wider panel: a fifth would need 954.
    row.Spacing = 26.0f;
    auto& harvest = logic.AddComponent<GOHarvestPanelUI>();
    for (int i = 0; i < EndScreens::PlantRows; ++i) {
        RectTransform& item =
            Rect(scene, rows.Object(), "Plant" + std::to_string(i), {0.5f, 0.5f}, {}, {170.0f, 200.0f});
        RectTransform& iconRect =
            Rect(scene, item.Object(), "Icon", {0.5f, 1.0f}, {0.0f, 0.0f}, {130.0f, 130.0f});
        Shape(iconRect.Object(), ImageShape::Ellipse, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
        auto& icon = iconRect.Object().AddComponent<PlantIconUI>();
        // The icon's parts are made from back to front: stalk, leaf, head, core. They get a bare
        // RectTransform, with no size or place set here; this code fixes just their shape, first
        // colour and draw order.
        icon._stalk =
            &Shape(scene.CreateObject("Stalk", &iconRect.Object()).AddComponent<RectTransform>().Object(),
                   ImageShape::RoundedRectangle, White, 5.0f);
        icon._leaf =
            &Shape(scene.CreateObject("Leaf", &iconRect.Object()).AddComponent<RectTransform>().Object(),
                   ImageShape::Ellipse, White);
        icon._head =
            &Shape(scene.CreateObject("Head", &iconRect.Object()).AddComponent<RectTransform>().Object(),
                   ImageShape::Ellipse, White);
        icon._core =
            &Shape(scene.CreateObject("Core", &iconRect.Object()).AddComponent<RectTransform>().Object(),
                   ImageShape::Ellipse, White);
        RectTransform& countRect =
            Rect(scene, item.Object(), "Count", {0.5f, 0.0f}, {0.0f, 0.0f}, {170.0f, 66.0f});
        Text& count = Label(countRect.Object(), 52.0f);
        auto& plant = item.Object().AddComponent<GOPlantItemUI>();
        plant.plantIcon = &icon;
        plant.earnedCountText = &count;
        // GOHarvestPanelUI::Colorize walks this list, so a text left out of it keeps its own
        // outline colour.
        plant.outlineTextForColorize = {&count};
        // Rows start hidden, and GOHarvestPanelUI::Init switches on as many as there are plant
        // kinds to show.
        item.Object().SetActive(false);
        // The order of this list is the order Init fills the rows in, so it has to match their
        // order in the layout group.
        harvest.plantItems.push_back(&plant);
    }
    return harvest;
}

// The multiply offer above the plain collect button, in a column that closes
// the gap when one of them is hidden.
void BuildResultButtons(Engine::Scene& scene, SceneObject& view, ResultScreenUI& screen) {
    // Takes the common base of the two result screens, so both get the same column. It hangs on
    // the view and not on the card, which keeps its distance from the bottom edge the same for
    // cards of different heights.
    RectTransform& column = Rect(scene, view, "Buttons", {0.5f, 0.0f}, {0.0f, 150.0f}, {900.0f, 370.0f});
    auto& layout = column.Object().AddComponent<Engine::LayoutGroup>();
    layout.Direction = Engine::LayoutGroup::Axis::Vertical;
    // Both buttons together need 170 + 30 + 150 = 350 of the column's 370.
    layout.Spacing = 30.0f;
    layout.ChildAlignment = {0.5f, 1.0f};
    UIBuild::PillButton multiply =
        Pill(scene, column.Object(), "Multiply", {0.5f, 0.5f}, {}, {720.0f, 170.0f}, AdOrange, 80.0f);
    AdSign(scene, multiply);
    UIBuild::PillButton collect =
        Pill(scene, column.Object(), "Collect", {0.5f, 0.5f}, {}, {560.0f, 150.0f}, GoGreen, 70.0f);
    Progress::LocaleExt::Bind(*collect.Caption, "collect");
    screen._multiCollectBtn = multiply.Button;
    // This caption is not bound to a locale key, as its text depends on the multiplier; the
    // collect caption is bound once and needs no pointer in the screen.
    screen._rewardMultiplierText = multiply.Caption;
    screen._collectBtn = collect.Button;
    // The root is switched off, not just the button, so face, caption and advert sign go together
    // and the layout leaves no hole. A screen that makes no offer then shows collect alone.
    multiply.Root->Object().SetActive(false);
}

// The gold heading at a card's top edge, 36 down and 150 high, so whatever follows has to start at
// least 186 below the edge. It is returned because the result screens keep it as titleText.
Text& BuildTitle(Engine::Scene& scene, SceneObject& card, const char* key) {
    RectTransform& title = Rect(scene, card, "Title", {0.5f, 1.0f}, {0.0f, -36.0f}, {840.0f, 150.0f});
    return BoundLabel(title.Object(), key, 120.0f, Gold);
}

// Builds the collision result on one card, with its two helpers, the share bar and the harvest
// panel, added to the same logic object as the screen. The buttons stand below the card.
void BuildCollision(Engine::Scene& scene, SceneObject& canvas, GameOverUI& screen, SceneObject& logic) {
    RectTransform& root = Cover(scene, canvas, GameOverUI::ScreenName);
    SceneObject& view = root.Object();
    RectTransform& card = Card(scene, view, {0.0f, 200.0f}, {920.0f, 980.0f});
    screen.titleText = &BuildTitle(scene, card.Object(), "wrecked");

    // The lines stack down from the card's top edge: title 36 to 186, this label 200 to 270, bar
    // 286 to 396, best share 410 to 480. Moving or enlarging one means shifting those after it.
    RectTransform& label =
        Rect(scene, card.Object(), "ShareLabel", {0.5f, 1.0f}, {0.0f, -200.0f}, {800.0f, 70.0f});
    BoundLabel(label.Object(), "yourHarvest", 50.0f, FaintText);
    RectTransform& barRect =
        Rect(scene, card.Object(), "Share", {0.5f, 1.0f}, {0.0f, -286.0f}, {780.0f, 110.0f});
    Shape(barRect.Object(), ImageShape::RoundedRectangle, Well, 55.0f);
    // The margin of 10 turns the bar's height of 110 into 90, and the radii of 55 and 45 are half
    // of each, so both shapes end in full half circles.
    RectTransform& fillArea = Stretched(scene, barRect.Object(), "Area", glm::vec2(10.0f));
    RectTransform& fillRect = Stretched(scene, fillArea.Object(), "Fill");
    Image& fill = Shape(fillRect.Object(), ImageShape::RoundedRectangle, Gold, 45.0f);
    // A horizontal fill shows part of the image instead of resizing the rect, so the share can
    // change without touching the layout.
    fill.Fill = Engine::FillMethod::Horizontal;
    // Parented to the bar and made after the fill area, so the number draws over the fill.
    RectTransform& valueRect = Stretched(scene, barRect.Object(), "Value");
    Text& value = Label(valueRect.Object(), 66.0f);
    RectTransform& bestRect =
        Rect(scene, card.Object(), "Best", {0.5f, 1.0f}, {0.0f, -410.0f}, {780.0f, 70.0f});
    Text& best = Label(bestRect.Object(), 50.0f, Engine::HorizontalAlign::Center, Gold);
    auto& bar = logic.AddComponent<PercentBar>();
    bar.valueImage = &fill;
    bar.valueText = &value;
    bar._bestText = &best;
    // The fill is listed for colouring as well, since GameOverUI::SetUpAfter recolours the bar
    // with _elementsColor before it sets the values.
    bar.imagesForColorize = {&fill};
    bar.outlineTextForColorize = {};

    // The offset is from the card's middle: with half heights of 490 and 150 the panel spans 600
    // to 900 below the top edge, clear of the best line that ends at 480.
    screen.harvestPanelUI = &BuildHarvestPanel(scene, card.Object(), logic, {0.0f, -260.0f});
    BuildResultButtons(scene, view, screen);
    screen.percentBar = &bar;
    screen._elementsColor = Gold;
    screen._root = &view;
}

// Builds one row of the final table, hidden, and appends it to the table's _items. Called with
// rising indexes, it leaves that list in the same order as the rows on screen.
void BuildTableRow(Engine::Scene& scene, SceneObject& table, int index, PlayerTable& logic) {
    RectTransform& root =
        Rect(scene, table, "Row" + std::to_string(index), {0.5f, 0.5f}, {}, {800.0f, 76.0f});
    Shape(root.Object(), ImageShape::RoundedRectangle, glm::vec4(1.0f, 1.0f, 1.0f, 0.07f), 38.0f);
    // Made before the texts and the medal, so the tint lies over the row's ground but under its
    // content.
    RectTransform& highlight = Stretched(scene, root.Object(), "Highlight");
    Shape(highlight.Object(), ImageShape::RoundedRectangle, glm::vec4(1.0f, 0.83f, 0.27f, 0.26f), 38.0f);
    // The columns follow from the left edge: place 18 to 108, medal 112 to 170, name 184 to 584.
    // The share hangs on the right edge and covers 586 to 776, so a wider name would run into it.
    RectTransform& place = Rect(scene, root.Object(), "Place", {0.0f, 0.5f}, {18.0f, 0.0f}, {90.0f, 70.0f});
    Text& placeText = Label(place.Object(), 48.0f);
    // The user's medal on the podium.
    RectTransform& medal = Rect(scene, root.Object(), "Medal", {0.0f, 0.5f}, {112.0f, 0.0f}, {58.0f, 58.0f});
    Shape(medal.Object(), ImageShape::Star, Gold);
    RectTransform& name = Rect(scene, root.Object(), "Name", {0.0f, 0.5f}, {184.0f, 0.0f}, {400.0f, 70.0f});
    Text& nameText = Label(name.Object(), 46.0f, Engine::HorizontalAlign::Left);
    RectTransform& share = Rect(scene, root.Object(), "Share", {1.0f, 0.5f}, {-24.0f, 0.0f}, {190.0f, 70.0f});
    Text& shareText = Label(share.Object(), 46.0f, Engine::HorizontalAlign::Right);

    auto& item = root.Object().AddComponent<PlayerTableItem>();
    item._root = &root.Object();
    item._topPlaceIcon = &medal.Object();
    item._positionText = &placeText;
    item._playerNameText = &nameText;
    item._percentageText = &shareText;
    item._playerHighlight = {&highlight.Object()};
    item._highlightColor = Gold;
    // Highlight, medal and row are all off at first; the row's behaviour holds a pointer to each
    // so that they can be switched on for the player shown.
    highlight.Object().SetActive(false);
    medal.Object().SetActive(false);
    root.Object().SetActive(false);
    logic._items.push_back(&item);
}

// Paper scraps over the card for a first place.
SceneObject& BuildConfetti(Engine::Scene& scene, SceneObject& parent) {
    RectTransform& root = Stretched(scene, parent, "Confetti");
    const glm::vec4 colours[] = {Gold, Coral, GoGreen, MenuBlue, glm::vec4(0.9f, 0.45f, 0.9f, 1.0f)};
    const glm::vec2 spots[] = {{-430, 560}, {-330, 640}, {-210, 590}, {-90, 660}, {40, 600},   {160, 650},
                               {290, 580},  {410, 640},  {-470, 420}, {460, 450}, {-380, 300}, {390, 320}};
    // The count must equal the number of entries in spots, which is read by index.
    for (int i = 0; i < 12; ++i) {
        // Size, shape and colour repeat every 3, 4 and 5 scraps, so the mix looks random yet is
        // the same each time. Scrap 9, for example, is upright (9 % 3 = 0), an ellipse (9 % 4 = 1)
        // and has the last colour (9 % 5 = 4).
        const glm::vec2 size = i % 3 == 0 ? glm::vec2(22.0f, 34.0f) : glm::vec2(30.0f, 16.0f);
        RectTransform& bit =
            Rect(scene, root.Object(), "Bit" + std::to_string(i), {0.5f, 0.5f}, spots[i], size);
        Shape(bit.Object(), i % 4 == 1 ? ImageShape::Ellipse : ImageShape::RoundedRectangle, colours[i % 5],
              4.0f);
    }
    root.Object().SetActive(false);
    return root.Object();
}

// Builds the time-out result: a taller card with the table of players above the harvest panel,
// confetti over the card and the shared buttons below.
void BuildTimeout(Engine::Scene& scene, SceneObject& canvas, TimeoutUI& screen, SceneObject& logic) {
    RectTransform& root = Cover(scene, canvas, TimeoutUI::ScreenName);
    SceneObject& view = root.Object();
    RectTransform& card = Card(scene, view, {0.0f, 230.0f}, {920.0f, 1240.0f});
    // Made after the card and before the buttons, so the scraps fall over the card and its content
    // but never cover a button.
    SceneObject& confetti = BuildConfetti(scene, view);
    screen.titleText = &BuildTitle(scene, card.Object(), "timeUp");

    // Eight rows of 76 and seven gaps of 8 give 664, so the table covers 196 to 860 below the
    // card's top edge. The 8 and 7 are TableRows and one less; change them together with that
    // constant and the column's spacing.
    RectTransform& table =
        Rect(scene, card.Object(), "Table", {0.5f, 1.0f}, {0.0f, -196.0f}, {820.0f, 8 * 76.0f + 7 * 8.0f});
    auto& column = table.Object().AddComponent<Engine::LayoutGroup>();
    column.Direction = Engine::LayoutGroup::Axis::Vertical;
    column.Spacing = 8.0f;
    column.ChildAlignment = {0.5f, 1.0f};
    auto& players = logic.AddComponent<PlayerTable>();
    players._confettiVFX = &confetti;
    for (int i = 0; i < EndScreens::TableRows; ++i)
        BuildTableRow(scene, table.Object(), i, players);

    // Spans 890 to 1190 of the card's 1240, which leaves 30 below the table and 50 above the
    // card's lower edge.
    screen.harvestPanelUI = &BuildHarvestPanel(scene, card.Object(), logic, {0.0f, -420.0f});
    BuildResultButtons(scene, view, screen);
    screen._playerTable = &players;
    screen._root = &view;
}

// ---- the rate-us prompt

StarButton& BuildStar(Engine::Scene& scene, SceneObject& row, int index) {
    RectTransform& root =
        Rect(scene, row, "Star" + std::to_string(index), {0.5f, 0.5f}, {}, {140.0f, 140.0f});
    // An unseen ellipse takes the presses for the whole star, so they count whether the lit or the
    // dim shape is showing.
    Shape(root.Object(), ImageShape::Ellipse, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)).RaycastTarget = true;
    RectTransform& dim = Stretched(scene, root.Object(), "Off");
    Shape(dim.Object(), ImageShape::Star, StarDim);
    RectTransform& lit = Stretched(scene, root.Object(), "On");
    Shape(lit.Object(), ImageShape::Star, Gold);
    auto& button = root.Object().AddComponent<Engine::Button>();
    Presentation::ButtonClickSFX::Equip(root.Object());
    button.TargetGraphic = lit.Object().GetComponent<Image>();
    auto& star = root.Object().AddComponent<StarButton>();
    star._button = &button;
    star._enabledGO = &lit.Object();
    star._disabledGO = &dim.Object();
    // Lit and dim stars lie exactly on top of each other; hiding the lit one makes the star start
    // as not chosen.
    lit.Object().SetActive(false);
    return star;
}

// Builds the rate-us prompt. The canvas group sits on the view's root, so it acts on the cover and
// the card as one.
void BuildRateUs(Engine::Scene& scene, SceneObject& canvas, RateUsScreen& screen) {
    RectTransform& root = Cover(scene, canvas, RateUsScreen::ScreenName);
    SceneObject& view = root.Object();
    auto& group = view.AddComponent<Engine::CanvasGroup>();
    RectTransform& card = Card(scene, view, {0.0f, 80.0f}, {920.0f, 860.0f});
    RectTransform& title =
        Rect(scene, card.Object(), "Title", {0.5f, 1.0f}, {0.0f, -50.0f}, {840.0f, 130.0f});
    BoundLabel(title.Object(), "rateTitle", 92.0f, Gold);
    RectTransform& body = Rect(scene, card.Object(), "Body", {0.5f, 1.0f}, {0.0f, -190.0f}, {820.0f, 80.0f});
    BoundLabel(body.Object(), "rateBody", 50.0f, FaintText);
    RectTransform& stars = Rect(scene, card.Object(), "Stars", {0.5f, 0.5f}, {0.0f, 60.0f}, {820.0f, 150.0f});
    auto& row = stars.Object().AddComponent<Engine::LayoutGroup>();
    // Five stars of 140 and four gaps of 14 take 756 of the 820 available.
    row.Spacing = 14.0f;
    // Stars are added from left to right, so a star's index in _starButtons is one less than the
    // rating it stands for.
    for (int i = 0; i < 5; ++i)
        screen._starButtons.push_back(&BuildStar(scene, stars.Object(), i));

    // Anchored to the card's lower edge, this pill covers 190 to 340 above it; the cancel text,
    // placed from the middle, covers 20 to 120, so the two press areas stay 70 apart.
    UIBuild::PillButton rate =
        Pill(scene, card.Object(), "Rate", {0.5f, 0.0f}, {0.0f, 190.0f}, {560.0f, 150.0f}, GoGreen, 72.0f);
    Progress::LocaleExt::Bind(*rate.Caption, "rate");
    Engine::Button& cancel =
        TextButton(scene, card.Object(), "Cancel", "notNow", {0.0f, -360.0f}, {520.0f, 100.0f});

    screen._root = &view;
    screen._cg = &group;
    screen._rateBtn = rate.Button;
    // The root's transform is handed over, not the caption's, so a change to it carries the whole
    // pill.
    screen._rateBtnTrm = &rate.Root->GetTransform();
    screen._rateText = rate.Caption;
    screen._cancelBtn = &cancel;
    screen._noThanksTrm = &cancel.Object().GetTransform();
}

// ---- the pause overlay

void BuildPause(Engine::Scene& scene, SceneObject& canvas, PauseOverlay& overlay) {
    // The pause has no card: title and pills stand straight on the cover. The pills cover 120 down
    // to -40 and -90 down to -250 around the middle, a gap of 50.
    RectTransform& root = Cover(scene, canvas, PauseOverlay::ScreenName);
    SceneObject& view = root.Object();
    RectTransform& title = Rect(scene, view, "Title", {0.5f, 0.5f}, {0.0f, 330.0f}, {900.0f, 180.0f});
    BoundLabel(title.Object(), "paused", 140.0f, Gold);
    UIBuild::PillButton resume =
        Pill(scene, view, "Resume", {0.5f, 0.5f}, {0.0f, 40.0f}, {640.0f, 160.0f}, GoGreen, 74.0f);
    Progress::LocaleExt::Bind(*resume.Caption, "resume");
    UIBuild::PillButton menu =
        Pill(scene, view, "Menu", {0.5f, 0.5f}, {0.0f, -170.0f}, {640.0f, 160.0f}, MenuBlue, 74.0f);
    Progress::LocaleExt::Bind(*menu.Caption, "toMenu");
    overlay._root = &view;
    overlay._resumeBtn = resume.Button;
    overlay._menuBtn = menu.Button;
}

} // namespace

// Creates the screens in draw order and returns pointers to their behaviours; the scene's objects
// own them, not the result. The holder has to be inactive meanwhile, so that no behaviour wakes
// while its fields are still null.
EndScreens EndScreens::Build(Engine::Scene& scene, SceneObject& canvas, SceneObject& behaviours,
                             UIManager& manager) {
    EndScreens out;
    SceneObject& logic = scene.CreateObject("EndScreens", &behaviours);

    auto& revive = scene.CreateObject("ReviveScreen", &logic).AddComponent<ReviveScreen>();
    BuildRevive(scene, canvas, revive);
    // Kept in a variable because BuildCollision adds the share bar and harvest panel to this same
    // object; the time-out screen does likewise.
    SceneObject& collisionLogic = scene.CreateObject("GameOverUI", &logic);
    auto& collision = collisionLogic.AddComponent<GameOverUI>();
    BuildCollision(scene, canvas, collision, collisionLogic);
    SceneObject& timeoutLogic = scene.CreateObject("TimeoutUI", &logic);
    auto& timeout = timeoutLogic.AddComponent<TimeoutUI>();
    BuildTimeout(scene, canvas, timeout, timeoutLogic);
    auto& rateUs = scene.CreateObject("RateUsScreen", &logic).AddComponent<RateUsScreen>();
    BuildRateUs(scene, canvas, rateUs);
    auto& pause = scene.CreateObject("PauseOverlay", &logic).AddComponent<PauseOverlay>();
    BuildPause(scene, canvas, pause);

    manager._allScreens.push_back(&revive);
    // These entries copy the _root pointers, which are null until the build calls above have run,
    // so the listing has to stay after them.
    manager._ownScreens.push_back({GameOverUI::ScreenName, collision._root});
    manager._ownScreens.push_back({TimeoutUI::ScreenName, timeout._root});
    manager._ownScreens.push_back({RateUsScreen::ScreenName, rateUs._root});
    manager._ownScreens.push_back({PauseOverlay::ScreenName, pause._root});

    out.Revive = &revive;
    out.Collision = &collision;
    out.Timeout = &timeout;
    out.RateUs = &rateUs;
    out.Pause = &pause;
    return out;
}

} // namespace UI
