/*
 * Assembles the HUD's booster views in code and wires their parts into the panel behaviours. Build
 * makes the icons for the catalogue's boosters straight away, while the offer panel gets a factory
 * that makes its cards on demand. Each helper first creates a tree of rects, then a tweener, then
 * the item component whose public fields receive pointers to those parts. One icon lookup serves
 * the whole build: it colours the icon discs here and is handed to both panels for later use. The
 * views hang under the HUD view and the behaviours under a separate object.
 */
#include "ui/Boosters/BoosterHudPanels.h"

#include "ui/Boosters/BoosterAdsPanel.h"
#include "ui/Boosters/BoosterAdsPanelItem.h"
#include "ui/Boosters/BoosterPanel.h"
#include "ui/Boosters/BoosterPanelItem.h"
#include "ui/ProgressBarUI.h"
#include "ui/UIBuild.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterDataList.h"
#include "boosters/BoosterPickupDesign.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "progress/LocaleExt.h"
#include "util/ABTweener.h"
#include "world/EntityContainer.h"

#include <string>

namespace UI {

namespace {

using Engine::Image;
using Engine::ImageShape;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Text;
using UIBuild::Label;
using UIBuild::Rect;
using UIBuild::Shape;
using UIBuild::Stretched;

// ---- the designers' values: colours and sizes (canvas units of the 1080 x 1920 reference)

const glm::vec4 IconRingTrack{0.0f, 0.0f, 0.0f, 0.42f};
const glm::vec4 IconTimeGold{1.0f, 0.83f, 0.27f, 1.0f};
const glm::vec4 IconUnusable{0.45f, 0.47f, 0.5f, 1.0f};
const glm::vec4 OfferCardFace{0.09f, 0.11f, 0.16f, 0.94f};
const glm::vec4 OfferCardRim{1.0f, 1.0f, 1.0f, 0.16f};
const glm::vec4 OfferGetOrange{1.0f, 0.6f, 0.12f, 1.0f};
const glm::vec4 OfferFaintText{1.0f, 1.0f, 1.0f, 0.82f};
const glm::vec4 OfferCloseDisc{0.2f, 0.23f, 0.3f, 1.0f};
constexpr float PanelsMargin = 40.0f;
constexpr float IconRingWidth = 12.0f;
const glm::vec2 OfferCardSize{980.0f, 260.0f};
const glm::vec2 OfferBadgeSize{184.0f, 184.0f};
// fa-times: the close button's cross.
constexpr char32_t OfferCrossGlyph = 0xF00D;

// The returned lookup keeps the design pointer, not a copy, so the design must live as long as any
// copy of the lookup. A null design or an unknown name gives the default look, an empty glyph in
// white, instead of failing.
BoosterIconLookup MakeBoosterIconLookup(const Boosters::BoosterPickupDesign* design) {
    return [design](const std::string& name) {
        BoosterIconLook look;
        if (const Boosters::BoosterPickupDesign::Icon* icon = design ? design->FindIcon(name) : nullptr) {
            Engine::Utf8::Append(look.Glyph, icon->Glyph);
            look.Color = icon->Color;
        }
        return look;
    };
}

// A glyph of the icon font, white with a thin dark edge.
Text& BoosterIconLabel(SceneObject& obj, float size, int selection) {
    Text& t = Label(obj, size);
    t.Settings.FontSelection = selection;
    // The edge grows with the glyph: a size of 58 gets an outline of 2.32 units, a size of 88 one
    // of 3.52.
    t.OutlineWidth = size * 0.04f;
    return t;
}

// ---- the active-booster icons

BoosterPanelItem& BuildBoosterIcon(Engine::Scene& scene, SceneObject& column,
                                   const Boosters::BoosterBaseData& booster, const BoosterIconLook& look,
                                   int selection) {
    // The root only marks the slot's place; all that is visible sits in the badge below it. The
    // panel moves the root from slot to slot while the tweener works on the badge, so the two
    // never write to the same transform.
    RectTransform& root =
        Rect(scene, column, booster._id, {0.5f, 1.0f}, {}, glm::vec2(BoosterHudPanels::SlotSize));
    RectTransform& badge = Stretched(scene, root.Object(), "Badge");
    RectTransform& track = Stretched(scene, badge.Object(), "Track");
    Shape(track.Object(), ImageShape::Ring, IconRingTrack).RingThickness = IconRingWidth;
    RectTransform& time = Stretched(scene, badge.Object(), "Time");
    Image& ring = Shape(time.Object(), ImageShape::Ring, IconTimeGold);
    ring.RingThickness = IconRingWidth;
    // The arc starts at the top and runs clockwise: a FillAmount of 0.25 covers the top right
    // quarter, and the arc's end retreats towards the top as the time runs out.
    ring.Fill = Engine::FillMethod::Radial;
    ring.Origin = Engine::FillOrigin::Top;
    ring.FillClockwise = true;
    // The inset is the ring's 12 units plus a gap of 5, 17 in all, which keeps the disc clear of
    // the ring. The glyph below uses 12 + 13 = 25.
    RectTransform& back = Stretched(scene, badge.Object(), "Back", glm::vec2(IconRingWidth + 5.0f));
    Image& disc = Shape(back.Object(), ImageShape::Ellipse, look.Color);
    RectTransform& iconRect = Stretched(scene, badge.Object(), "Icon", glm::vec2(IconRingWidth + 13.0f));
    // The glyph is still empty here; SetData fills it in when the panel binds the item to its
    // booster.
    Text& icon = BoosterIconLabel(iconRect.Object(), 58.0f, selection);

    auto& tweener = root.Object().AddComponent<Util::ABTweener>();
    tweener.Target = &badge.GetTransform();
    tweener.DurationToB = 0.3f;
    tweener.DurationToA = 0.25f;

    auto& item = root.Object().AddComponent<BoosterPanelItem>();
    item._icon = &icon;
    item._background = &disc;
    // Kept in the item because SetUsabilityState overwrites the disc's own colour with one of
    // these two, so the booster's colour could not be read back from the disc.
    item._activeBackground = look.Color;
    item._inActiveBackground = IconUnusable;
    item._fillBarGO = &time.Object();
    item._fillBar = &ring;
    item._showTweener = &tweener;
    item._badge = &badge.Object();
    item._transform = &root;
    return item;
}

// ---- the advert offer cards

BoosterAdsPanelItem* BuildOfferCard(Engine::Scene& scene, SceneObject& parent, int index, int selection,
                                    const BoosterIconLook& advertSign) {
    RectTransform& root =
        Rect(scene, parent, "Card" + std::to_string(index), {0.5f, 0.5f}, {}, OfferCardSize);
    // Put together switched off: the card wakes, with its fields set, when it is first taken.
    root.Object().SetActive(false);
    // The rim is a full-size shape with the face laid over it 5 units in, so it shows mainly as a
    // narrow border.
    Shape(root.Object(), ImageShape::RoundedRectangle, OfferCardRim, 60.0f);
    RectTransform& face = Stretched(scene, root.Object(), "Face", glm::vec2(5.0f));
    Shape(face.Object(), ImageShape::RoundedRectangle, OfferCardFace, 56.0f);

    // The booster's badge, with the pick-ups' advert sign at its shoulder.
    RectTransform& badge = Rect(scene, face.Object(), "Badge", {0.0f, 0.5f}, {30.0f, 0.0f}, OfferBadgeSize);
    Shape(badge.Object(), ImageShape::Ring, UIBuild::White).RingThickness = 9.0f;
    // The inset equals the badge ring's thickness of 9, so the disc starts where the ring ends.
    RectTransform& disc = Stretched(scene, badge.Object(), "Disc", glm::vec2(9.0f));
    Image& discImage = Shape(disc.Object(), ImageShape::Ellipse, UIBuild::White);
    RectTransform& iconRect = Stretched(scene, disc.Object(), "Icon", glm::vec2(12.0f));
    Text& icon = BoosterIconLabel(iconRect.Object(), 88.0f, selection);
    RectTransform& sign =
        Rect(scene, badge.Object(), "AdsSign", {1.0f, 1.0f}, {14.0f, 14.0f}, {74.0f, 74.0f});
    Shape(sign.Object(), ImageShape::Ellipse, UIBuild::White);
    RectTransform& signIcon = Stretched(scene, sign.Object(), "Icon", glm::vec2(6.0f));
    Text& signGlyph = BoosterIconLabel(signIcon.Object(), 56.0f, selection);
    // Set once at build time, since the sign is the same on every card. Without a design the glyph
    // is empty and the white disc stays blank.
    signGlyph.SetText(advertSign.Glyph);
    signGlyph.Color = advertSign.Color;
    // BoosterIconLabel gave this glyph an edge of 56 * 0.04 = 2.24 units; on the sign it is drawn
    // flat, so the edge and the shadow are both taken away.
    signGlyph.OutlineWidth = 0.0f;
    signGlyph.ShadowColor = glm::vec4(0.0f);

    // Shared by the name, the bonus line and the time bar, so that the three line up and have one
    // width.
    constexpr float TextLeft = 250.0f;
    constexpr float TextWidth = 372.0f;
    RectTransform& name =
        Rect(scene, face.Object(), "Name", {0.0f, 1.0f}, {TextLeft, -28.0f}, {TextWidth, 78.0f});
    Text& nameText = Label(name.Object(), 60.0f, Engine::HorizontalAlign::Left, UIBuild::Gold);
    RectTransform& bonus =
        Rect(scene, face.Object(), "Bonus", {0.0f, 1.0f}, {TextLeft, -108.0f}, {TextWidth, 58.0f});
    Text& bonusText = Label(bonus.Object(), 42.0f, Engine::HorizontalAlign::Left, OfferFaintText);

    // The open time left.
    RectTransform& time =
        Rect(scene, face.Object(), "Time", {0.0f, 0.0f}, {TextLeft, 38.0f}, {TextWidth, 28.0f});
    Shape(time.Object(), ImageShape::RoundedRectangle, IconRingTrack, 14.0f);
    RectTransform& fill = Stretched(scene, time.Object(), "Fill", glm::vec2(4.0f));
    Image& fillImage = Shape(fill.Object(), ImageShape::RoundedRectangle, IconTimeGold, 10.0f);
    // Filling from the left makes the bar shrink towards its left end as its value falls.
    fillImage.Fill = Engine::FillMethod::Horizontal;
    fillImage.Origin = Engine::FillOrigin::Left;
    auto& bar = time.Object().AddComponent<ProgressBarUI>();
    bar._progressBar = &fillImage;

    UIBuild::PillButton get = UIBuild::Pill(scene, face.Object(), "Get", {1.0f, 0.5f}, {-26.0f, -4.0f},
                                            {282.0f, 130.0f}, OfferGetOrange, 54.0f);
    UIBuild::AdSign(scene, get);
    Progress::LocaleExt::Bind(*get.Caption, "boosterAdsGet");

    // A child of the root rather than of the face, and made after it, so the button lies over the
    // card's corner.
    RectTransform& close = Rect(scene, root.Object(), "Close", {1.0f, 1.0f}, {22.0f, 22.0f}, {84.0f, 84.0f});
    // The outer disc takes the touches, so the button's white rim responds as well; the smaller
    // disc inside is the graphic handed to the button.
    Shape(close.Object(), ImageShape::Ellipse, UIBuild::White).RaycastTarget = true;
    RectTransform& closeFace = Stretched(scene, close.Object(), "Face", glm::vec2(5.0f));
    Image& closeDisc = Shape(closeFace.Object(), ImageShape::Ellipse, OfferCloseDisc);
    RectTransform& cross = Stretched(scene, closeFace.Object(), "Cross", glm::vec2(14.0f));
    std::string crossGlyph;
    Engine::Utf8::Append(crossGlyph, OfferCrossGlyph);
    BoosterIconLabel(cross.Object(), 44.0f, selection).SetText(crossGlyph);
    auto& closeButton = close.Object().AddComponent<Engine::Button>();
    closeButton.TargetGraphic = &closeDisc;

    auto& tweener = root.Object().AddComponent<Util::ABTweener>();
    // The target is the card's root, so rim, face and close button grow and shrink as one, unlike
    // the icons, where only an inner badge is tweened.
    tweener.Target = &root.GetTransform();
    tweener.DurationToB = 0.35f;
    tweener.DurationToA = 0.25f;

    // Added last, when the parts it points to exist. They belong to the same tree as the card, so
    // a part removed on its own would leave a dangling pointer here.
    auto& card = root.Object().AddComponent<BoosterAdsPanelItem>();
    card._boosterIcon = &icon;
    card._boosterIconBack = &discImage;
    card._progressBarUI = &bar;
    card._boosterNameText = &nameText;
    card._boosterBonusText = &bonusText;
    // Only the bonus line is listed, so a card without an advert bonus keeps its name, time bar
    // and buttons.
    card._boosterAdsBonusObjects = {&bonus.Object()};
    card._requestAdsBtn = get.Button;
    card._closeBtn = &closeButton;
    card._showHideTweener = &tweener;
    return &card;
}

} // namespace

// Catalogue and Design may each be null: there are then no icons, or empty glyphs, but both panels
// are still created and returned. When given, both must outlive the panels, which keep pointers to
// them.
BoosterHudPanels BoosterHudPanels::Build(Engine::Scene& scene, SceneObject& hudView, SceneObject& behaviours,
                                         const BoosterPanelsContent& content) {
    BoosterHudPanels out;
    const BoosterIconLookup icons = MakeBoosterIconLookup(content.Design);

    // The icons: a column down the right edge, slot 0 at the top.
    const std::size_t count = content.Catalogue ? content.Catalogue->Boosters().size() : 0;
    // The height is one step per booster, so four boosters give 4 * 150 = 600 units. An empty
    // catalogue still gets the height of one step rather than zero.
    RectTransform& column = Rect(scene, hudView, "BoosterPanel", {1.0f, 1.0f}, {-28.0f, -PanelsMargin},
                                 {SlotSize, SlotStep * static_cast<float>(count == 0 ? 1 : count)});
    // Has the same name as the view but is not its child, so switching the column off does not by
    // itself disable the panel.
    SceneObject& iconsLogic = scene.CreateObject("BoosterPanel", &behaviours);
    auto& panel = iconsLogic.AddComponent<BoosterPanel>();
    panel._allBoosters = content.Catalogue;
    panel._icons = icons;
    for (std::size_t i = 0; i < count; ++i) {
        const Boosters::BoosterBaseData* booster = content.Catalogue->Boosters()[i];
        if (!booster) continue;
        panel._uiItems.push_back(&BuildBoosterIcon(scene, column.Object(), *booster, icons(booster->UIIcon()),
                                                   content.IconSelection));
        // Slots step down from the column's top: slot 2 lies at y = -2 * 150 = -300.
        panel._positions.emplace_back(0.0f, -SlotStep * static_cast<float>(i), 0.0f);
    }

    // The cards: centred above the bottom edge, higher once the banner is there.
    RectTransform& noBanner = Rect(scene, hudView, "OffersNoBanner", {0.5f, 0.0f}, {0.0f, CardsNoBanner}, {});
    // Both markers have no size and no graphic; they only hold the two resting heights, 240 and
    // 420. They share the cards' parent and anchor, so their positions can be compared with the
    // cards' directly.
    RectTransform& withBanner =
        Rect(scene, hudView, "OffersWithBanner", {0.5f, 0.0f}, {0.0f, CardsWithBanner}, {});
    RectTransform& cards =
        Rect(scene, hudView, "BoosterAdsPanel", {0.5f, 0.0f}, {0.0f, CardsNoBanner}, OfferCardSize);
    // The pick-ups' advert sign.
    BoosterIconLook advertSign;
    if (content.Design) {
        Engine::Utf8::Append(advertSign.Glyph, content.Design->Pickup.AdsIcon.Glyph);
        advertSign.Color = content.Design->Pickup.AdsIcon.Color;
    }
    SceneObject& offersLogic = scene.CreateObject("BoosterAdsPanel", &behaviours);
    // Starts with no entities and the hash of that same empty set, so the two agree. The panel is
    // then registered as a supplier and also gets a pointer back, so each refers to the other.
    auto& container = offersLogic.AddComponent<EntitiesExt::EntityContainer>(
        std::vector<std::uint64_t>{}, EntitiesExt::EntityContainer::HashOfSet({}));
    auto& offers = offersLogic.AddComponent<BoosterAdsPanel>();
    container.AddSupplier(&offers);
    offers._entityContainer = &container;
    offers._content = &cards;
    offers._noBannerOffset = &noBanner;
    offers._withBannerOffset = &withBanner;
    offers._icons = icons;
    // The sign is copied in because the local ends with Build, while the scene is held by
    // reference and must outlive the panel. The counter lives in the lambda, hence mutable, and
    // names the cards Card0, Card1 and so on.
    offers._boosterItemPrefab = [&scene, selection = content.IconSelection, advertSign,
                                 count = 0](SceneObject& parent) mutable {
        return BuildOfferCard(scene, parent, count++, selection, advertSign);
    };

    out.Icons = &panel;
    out.Offers = &offers;
    return out;
}

} // namespace UI
