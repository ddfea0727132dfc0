/*
 * Shows the house adverts: a banner strip along the bottom and a full-screen card with title,
 * picture, text and countdown. Build creates the views and the behaviour; from then on Update asks
 * the HouseAdService each frame what is current and changes only what differs from the last frame.
 * Presses go the other way, from the buttons to the service, and their effect comes back through
 * that same polling. Localised texts are cached, and a change of language marks them stale so that
 * they are read again when next needed.
 */
#include "ui/HouseAdOverlay.h"

#include "ui/NumberTexts.h"

#include "ui/UIBuild.h"
#include "ui/UIManager.h"

#include "progress/CultureManager.h"
#include "progress/Locale.h"
#include "progress/LocaleExt.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/HouseAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UI {

using Engine::ImageShape;
using Engine::RectTransform;
using Engine::SceneObject;
using namespace UIBuild;

namespace {

// Maps bytes to the range 0 to 1 used by the interface colours; 255 becomes 1 and 51 becomes 0.2.
glm::vec4 Rgba(const std::array<std::uint8_t, 4>& c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

// A field under the sky: rows of ripe crops on green ground and a sun.
void BuildLevelPicture(Engine::Scene& scene, SceneObject& parent) {
    Shape(parent, ImageShape::RoundedRectangle, glm::vec4(0.55f, 0.78f, 0.95f, 1.0f), 40.0f);
    RectTransform& ground = Rect(scene, parent, "Ground", {0.5f, 0.0f}, {0.0f, 0.0f}, {760.0f, 290.0f});
    Shape(ground.Object(), ImageShape::RoundedRectangle, FieldGreen, 40.0f);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col) {
            // Numbers run from 1 to 21 across three rows of seven, so the names stay unique: row
            // 1, column 2 gives Crop10. The centres or corners are spaced 100 apart across and 80
            // apart upwards, starting at 75 and 40.
            const std::string name = "Crop" + std::to_string(row * 7 + col + 1);
            RectTransform& crop = Rect(scene, ground.Object(), name, {0.0f, 0.0f},
                                       {75.0f + col * 100.0f, 40.0f + row * 80.0f}, {56.0f, 56.0f});
            Shape(crop.Object(), ImageShape::Ellipse, Gold);
        }
    RectTransform& sun = Rect(scene, parent, "Sun", {1.0f, 1.0f}, {-40.0f, -20.0f}, {100.0f, 100.0f});
    Shape(sun.Object(), ImageShape::Star, glm::vec4(1.0f, 0.95f, 0.6f, 1.0f));
}

// A harvester from the side: a body in the skin's colour, a cab, a reel and wheels.
Engine::Image& BuildSkinPicture(Engine::Scene& scene, SceneObject& parent) {
    Shape(parent, ImageShape::RoundedRectangle, glm::vec4(0.55f, 0.78f, 0.95f, 1.0f), 40.0f);
    RectTransform& body = Rect(scene, parent, "Body", {0.5f, 0.0f}, {40.0f, 110.0f}, {420.0f, 170.0f});
    // Gold is only the starting colour. This image is returned so that ShowAdvert can repaint the
    // body in the creative's background colour.
    Engine::Image& paint = Shape(body.Object(), ImageShape::RoundedRectangle, Gold, 24.0f);
    RectTransform& cab = Rect(scene, parent, "Cab", {0.5f, 0.0f}, {120.0f, 250.0f}, {150.0f, 110.0f});
    Shape(cab.Object(), ImageShape::RoundedRectangle, glm::vec4(0.85f, 0.95f, 1.0f, 1.0f), 16.0f);
    RectTransform& reel = Rect(scene, parent, "Reel", {0.5f, 0.0f}, {-230.0f, 120.0f}, {130.0f, 130.0f});
    Shape(reel.Object(), ImageShape::Ring, Outline).RingThickness = 18.0f;
    const float wheels[2] = {-60.0f, 170.0f};
    for (int i = 0; i < 2; ++i) {
        const float x = wheels[i];
        RectTransform& wheel = Rect(scene, parent, i == 0 ? "FrontWheel" : "RearWheel", {0.5f, 0.0f},
                                    {x, 70.0f}, {120.0f, 120.0f});
        Shape(wheel.Object(), ImageShape::Ellipse, Outline);
    }
    return paint;
}

} // namespace

// Creates two root objects, the canvas with the views and the logic object with the behaviour, and
// keeps both inactive until the wiring is done. The service is kept as a raw pointer, so it must
// outlive the overlay's use of it.
HouseAdOverlay& HouseAdOverlay::Build(Engine::Scene& scene, Engine::FontAtlas* font, UIManager& manager,
                                      Engine::HouseAdService& service) {
    SceneObject& canvasObject = scene.CreateObject(CanvasName);
    canvasObject.SetActive(false);
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.SetFont(font);
    canvas.SortingOrder = CanvasSortingOrder;

    SceneObject& logic = scene.CreateObject("HouseAdOverlay");
    logic.SetActive(false);
    auto& overlay = logic.AddComponent<HouseAdOverlay>();
    overlay._service = &service;

    // The banner first, so a full-screen advert covers it. It is a strip, not a
    // screen: the screens below it stay the visible ones.
    RectTransform& banner =
        Rect(scene, canvasObject, BannerName, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, BannerHeight});
    overlay._bannerStrip = &Shape(banner.Object(), ImageShape::Rectangle, Rgba(service.BannerBackground()));
    // Presses on the strip end here and do not fall through to controls underneath it.
    overlay._bannerStrip->RaycastTarget = true;
    RectTransform& bannerText = Stretched(scene, banner.Object(), "Text", {40.0f, 14.0f});
    // A plain label without a locale key, since its text changes with the creative; ShowBanner
    // writes it.
    overlay._bannerText = &Label(bannerText.Object(), 44.0f);
    overlay._bannerRoot = &banner.Object();

    // The advert: a dark cover that takes every press, and the creative's card on it.
    RectTransform& root = Stretched(scene, canvasObject, AdvertName);
    Shape(root.Object(), ImageShape::Rectangle, glm::vec4(0.0f, 0.0f, 0.0f, 0.85f)).RaycastTarget = true;
    RectTransform& card = Rect(scene, root.Object(), "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1500.0f});
    overlay._card = &Shape(card.Object(), ImageShape::RoundedRectangle, Gold, 48.0f);
    overlay._card->RaycastTarget = true;
    // The whole card is the button, so a press anywhere on it counts as a tap on the advert.
    overlay._cardBtn = &card.Object().AddComponent<Engine::Button>();

    RectTransform& tag = Rect(scene, card.Object(), "Tag", {0.0f, 1.0f}, {40.0f, -40.0f}, {260.0f, 70.0f});
    Shape(tag.Object(), ImageShape::RoundedRectangle, Shadow, 35.0f);
    RectTransform& tagText = Stretched(scene, tag.Object(), "Text", {16.0f, 8.0f});
    BoundLabel(tagText.Object(), "Ad_Label", 40.0f);

    RectTransform& title =
        Rect(scene, card.Object(), "Title", {0.5f, 1.0f}, {0.0f, -160.0f}, {860.0f, 220.0f});
    overlay._title = &Label(title.Object(), 76.0f);

    RectTransform& picture =
        Rect(scene, card.Object(), "Picture", {0.5f, 0.5f}, {0.0f, 60.0f}, {760.0f, 420.0f});
    // Both pictures fill the same rect. ShowAdvert keeps exactly one of them active, depending on
    // what the creative promotes.
    RectTransform& level = Stretched(scene, picture.Object(), "Field");
    BuildLevelPicture(scene, level.Object());
    RectTransform& skin = Stretched(scene, picture.Object(), "Harvester");
    overlay._skinBody = &BuildSkinPicture(scene, skin.Object());
    overlay._levelPicture = &level.Object();
    overlay._skinPicture = &skin.Object();

    RectTransform& body = Rect(scene, card.Object(), "Text", {0.5f, 0.0f}, {0.0f, 380.0f}, {860.0f, 160.0f});
    overlay._body = &Label(body.Object(), 52.0f);
    overlay._body->Settings.WordWrap = true;
    RectTransform& countdown =
        Rect(scene, card.Object(), "Countdown", {0.5f, 0.0f}, {0.0f, 150.0f}, {860.0f, 110.0f});
    overlay._countdown = &Label(countdown.Object(), 60.0f, Engine::HorizontalAlign::Center, White);

    // Placed on the root and not on the card, and created after it, so the button draws on top and
    // its press does not count as a tap on the card.
    PillButton close = Pill(scene, root.Object(), "Close", {1.0f, 1.0f}, {-40.0f, -40.0f}, {260.0f, 110.0f},
                            glm::vec4(0.25f, 0.25f, 0.28f, 1.0f), 44.0f);
    Progress::LocaleExt::Bind(*close.Caption, "Ad_Close");
    overlay._closeBtn = close.Button;
    overlay._advertRoot = &root.Object();

    manager._ownScreens.push_back({AdvertName, &root.Object()});
    // The order matters: activating the logic object runs Awake, which hides the advert and the
    // banner again inside the canvas that is already live.
    canvasObject.SetActive(true);
    logic.SetActive(true);
    return overlay;
}

// Connects the buttons to the service. The handlers do not hide anything themselves; the view
// follows once the service reports no current advert.
void HouseAdOverlay::Awake() {
    if (_closeBtn)
        _closeBtn->OnClick
            .Subscribe([this](Rx::Unit) {
                if (_service) _service->Close();
            })
            .AddTo(_ltt);
    if (_cardBtn)
        _cardBtn->OnClick
            .Subscribe([this](Rx::Unit) {
                if (_service) _service->Tap();
            })
            .AddTo(_ltt);
    // Only flags are set here, so hidden adverts cost no locale look-ups. Setting _shownSeconds to
    // -1 forces both the creative's texts and the countdown to be written again on the next
    // ShowAdvert with an advert.
    Progress::CultureManager::CultureChanged()
        .Subscribe([this](const std::string&) {
            _linesStale = true;
            _textsStale = true;
            _shownCreative = nullptr;
            _shownSeconds = -1;
        })
        .AddTo(_ltt);
    // Both views start hidden, and Update shows them when the service has something for them.
    if (_advertRoot) _advertRoot->SetActive(false);
    if (_bannerRoot) _bannerRoot->SetActive(false);
}

void HouseAdOverlay::OnDestroy() {
    // The subscriptions capture this, and the language signal lives on without the overlay, so
    // they have to end here.
    _ltt.Dispose();
}

void HouseAdOverlay::Update() {
    ShowAdvert();
    ShowBanner();
}

// Splits the localised sentence at the number once, so Write can rebuild it each second without
// formatting. "Closes in \x01 s" becomes the pieces "Closes in " and " s".
void HouseAdOverlay::CountdownFormat::Load(std::string_view key) {
    // The number stands in as a character no locale text holds, so the table's
    // own format rule (escaped braces, placeholders) decides where it goes.
    constexpr char Slot = '\x01';
    const std::string filled =
        Progress::Locale::FormatText(Progress::Locale::GetLocal(key), {std::string(1, Slot)});
    Pieces.clear();
    std::size_t from = 0;
    for (std::size_t at = filled.find(Slot); at != std::string::npos; at = filled.find(Slot, from)) {
        Pieces.push_back(filled.substr(from, at - from));
        from = at + 1;
    }
    // The rest is stored even when empty, so n slots give n + 1 pieces. A text without a slot
    // gives one piece and is later written without a number.
    Pieces.push_back(filled.substr(from));
}

// Puts the number between neighbouring pieces, that is before each piece except the first.
// Clearing out keeps its capacity, so the reserve made in LoadTexts is used again.
void HouseAdOverlay::CountdownFormat::Write(int seconds, std::string& out) const {
    const std::string& number = NumberTexts::Whole(seconds);
    out.clear();
    for (std::size_t i = 0; i < Pieces.size(); ++i) {
        if (i > 0) out.append(number);
        out.append(Pieces[i]);
    }
}

// Upper bound for the length of a written line. Each piece counts 16 bytes extra for a number,
// while an int needs at most 11 characters with its sign.
std::size_t HouseAdOverlay::CountdownFormat::Room() const {
    std::size_t bytes = 0;
    for (const std::string& piece : Pieces)
        bytes += piece.size() + 16;
    return bytes;
}

void HouseAdOverlay::LoadTexts() {
    _levelText = Progress::Locale::GetLocal("Ad_LevelText");
    _skinText = Progress::Locale::GetLocal("Ad_SkinText");
    _rewardedText = Progress::Locale::GetLocal("Ad_Rewarded");
    _rewardIn.Load("Ad_RewardIn");
    _closesIn.Load("Ad_ClosesIn");
    // One buffer serves the three possible countdown texts, so it is sized for the longest of
    // them.
    const std::size_t room = std::max({_rewardIn.Room(), _closesIn.Room(), _rewardedText.size()});
    _countdownText.reserve(room);
    if (_countdown) _countdown->ReserveText(room);
    if (_body) _body->ReserveText(std::max(_levelText.size(), _skinText.size()));
    _textsStale = false;
}

// Brings the card in line with the service's current advert. The steps build on each other:
// visibility first, then stale texts, then the parts that depend on the creative, and last the
// countdown, which uses the pieces loaded before.
void HouseAdOverlay::ShowAdvert() {
    const Engine::ShownAd* ad = _service ? _service->Current() : nullptr;
    if (_advertRoot && _advertRoot->ActiveSelf() != (ad != nullptr)) _advertRoot->SetActive(ad != nullptr);
    if (!ad) {
        // Forgetting the last creative makes the next advert fill the card again, even if it is
        // the same one.
        _shownCreative = nullptr;
        _shownSeconds = -1;
        return;
    }
    if (_textsStale) LoadTexts();
    // The headlines are the banner's lines, one per creative.
    if (_linesStale) LoadBannerLines();
    const Engine::AdCreative* creative = ad->Creative;
    // Seconds are never negative once shown, so a value below zero means a reset. That also covers
    // a null creative, which would otherwise look equal to the cleared pointer.
    if (creative != _shownCreative || _shownSeconds < 0) {
        _shownCreative = creative;
        const bool skin = creative && creative->Promotes == "skin";
        if (_title) {
            const auto& creatives = _service->Settings().Creatives;
            // The index is the creative's distance from the start of the settings' array, so the
            // pointer must lead into that array. A null creative gets the array's size instead,
            // which lies past the last banner line and leaves the title empty.
            const auto index =
                creative ? static_cast<std::size_t>(creative - creatives.data()) : creatives.size();
            _title->SetText(index < _bannerLines.size() ? std::string_view(_bannerLines[index])
                                                        : std::string_view());
        }
        if (_body) _body->SetText(skin ? _skinText : _levelText);
        if (_card && creative) _card->Color = Rgba(creative->Background);
        if (_skinBody && creative) _skinBody->Color = Rgba(creative->Background);
        if (_levelPicture) _levelPicture->SetActive(!skin);
        if (_skinPicture) _skinPicture->SetActive(skin);
    }
    // Whole seconds left, shown rounded up so "1" stays until the end.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, ad->Duration - ad->Elapsed) - 1e-9));
    const bool reward = ad->RewardGiven;
    // The countdown is written only when the whole second or the reward state changes. The
    // rounding above turns 4.2 seconds left into 5; the tiny amount taken off keeps a
    // floating-point excess just over 3 from showing as 4.
    if (seconds != _shownSeconds || reward != _shownReward) {
        _shownSeconds = seconds;
        _shownReward = reward;
        // Other formats count down to closing. A rewarded advert counts down to its reward and
        // then switches to the fixed text once the reward is given.
        if (ad->Format != Engine::AdFormat::Rewarded)
            _closesIn.Write(seconds, _countdownText);
        else if (reward)
            _countdownText.assign(_rewardedText);
        else
            _rewardIn.Write(seconds, _countdownText);
        if (_countdown) _countdown->SetText(_countdownText);
    }
}

// Reads one title per creative, in the settings' order, for both the banner and the card. It uses
// _service without a check, as both callers have already found it non-null.
void HouseAdOverlay::LoadBannerLines() {
    _bannerLines.clear();
    std::size_t longest = 0;
    for (const Engine::AdCreative& c : _service->Settings().Creatives) {
        _bannerLines.push_back(Progress::Locale::GetLocal(c.TitleKey));
        longest = std::max(longest, _bannerLines.back().size());
    }
    if (_bannerText) _bannerText->ReserveText(longest);
    if (_title) _title->ReserveText(longest);
    // The largest possible value matches no real index, so ShowBanner writes its text again after
    // a reload.
    _bannerIndex = static_cast<std::size_t>(-1);
    _linesStale = false;
}

void HouseAdOverlay::ShowBanner() {
    const bool visible = _service && _service->BannerVisible();
    if (_bannerRoot && _bannerRoot->ActiveSelf() != visible) _bannerRoot->SetActive(visible);
    if (!visible) return;
    if (_bannerStrip) _bannerStrip->Color = Rgba(_service->BannerBackground());
    const auto& creatives = _service->Settings().Creatives;
    // Leaving here also protects the modulo below, which must not divide by an empty list's size
    // of zero.
    if (creatives.empty() || !_bannerText) return;
    if (_linesStale) LoadBannerLines();
    // The clock alone picks the line, without a timer to keep: with 3 creatives, the period
    // numbered 7 shows index 1. The text is then set only when the index changes.
    const auto index = static_cast<std::size_t>(_service->Now() / BannerRotateSeconds) % creatives.size();
    if (index == _bannerIndex) return;
    _bannerIndex = index;
    _bannerText->SetText(_bannerLines[index]);
}

} // namespace UI
