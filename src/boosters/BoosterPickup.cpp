/*
 * Draws a booster lying on the field and keeps its entity in step with it. The template factory
 * builds the object tree once per pooled instance; after that Commission hides and activates it,
 * Init fills the entity and grows the badge in, and Pickup destroys the entity and starts the
 * shrink, whose end calls Decommission. While enabled, the pick-up turns to the camera and
 * rebuilds its pictures on every update. The look supplies design, material, atlas and camera to
 * all pick-ups of a template and is only read by them.
 */
#include "boosters/BoosterPickup.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/components/BoosterData.h"
#include "boosters/components/DurationData.h"
#include "core/UpdateSystemExt.h"
#include "engine/ecs/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/FontAtlas.h"
#include "field/components/RadiusData.h"
#include "progress/ContentError.h"
#include "progress/SafePalette.h"
#include "util/ABTweener.h"
#include "world/EntityContainer.h"
#include "world/hybrid_transformations/Position2D.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Boosters {

using HybridTransformations::Position2D;

// ------------------------------------------------------------------ look

BoosterPickupLook::BoosterPickupLook(BoosterPickupDesign design)
    : _design(std::move(design)),
      _material(std::make_unique<Engine::Material>("booster pickup", Engine::ShaderKind::Unlit,
                                                   Engine::BlendMode::Transparent)) {}

BoosterPickupLook::~BoosterPickupLook() = default;

void BoosterPickupLook::SetAtlas(Engine::FontAtlas* atlas, int selection) {
    _atlas = atlas;
    _selection = selection;
    // A null atlas is a valid setting: there are no glyphs to check, and pick-ups then draw
    // nothing.
    if (!atlas) return;
    // A glyph that no face of the selection has stops the loading with an error that gives the
    // design entry and the code point in hex, so U+2605 is reported as "2605".
    const auto check = [&](char32_t cp, const std::string& where) {
        if (atlas->FaceFor(cp, selection) >= 0) return;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(cp));
        throw Progress::ContentError(BoosterPickupDesign::DesignFile, where,
                                     "the icon font has no glyph \"" + std::string(hex) + "\"");
    };
    check(_design.Pickup.BadgeGlyph, "pickup.badgeGlyph");
    check(_design.Pickup.AdsIcon.Glyph, "pickup.adsIcon.glyph");
    for (const auto& [name, icon] : _design.Icons)
        check(icon.Glyph, "icons." + name + ".glyph");
    // Rendered now, so the first pick-up of a match renders nothing.
    atlas->GetGlyph(_design.Pickup.BadgeGlyph, selection);
    atlas->GetGlyph(_design.Pickup.AdsIcon.Glyph, selection);
    for (const auto& [name, icon] : _design.Icons)
        atlas->GetGlyph(icon.Glyph, selection);
}

bool BoosterPickupLook::GlyphPicture(char32_t cp, float ink, glm::vec4& uv, glm::vec2& size) const {
    if (!_atlas) return false;
    const Engine::Glyph& g = _atlas->GetGlyph(cp, _selection);
    // The bitmap has padding on both sides, so the larger side less twice the padding is the ink.
    // For a 40 by 56 bitmap with a padding of 4 the ink is 48 pixels; asked for 1.2 units, the
    // scale is 0.025 and the quad becomes 1.0 by 1.4, padding included.
    const float inkPixels = std::max(g.Size.x, g.Size.y) - 2.0f * Engine::FontAtlas::Padding;
    // A blank glyph has no ink to scale by; leaving here also avoids a division by zero.
    if (inkPixels <= 0.0f) return false;
    uv = g.Uv;
    size = g.Size * (ink / inkPixels);
    return true;
}

// ------------------------------------------------------------------ pick-up

glm::vec3 BoosterPickup::Position() const {
    return GetTransform().Position();
}

void BoosterPickup::SetPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void BoosterPickup::SetAdsState(bool adsBased) {
    _adsBased = adsBased;
    if (_adsBoosterIcon) _adsBoosterIcon->SetActive(adsBased);
}

void BoosterPickup::Init(const BoosterBaseData& data, float duration, bool adsBased) {
    // Comes before RefreshPictures, which reads the advert flag to decide whether to fill the
    // second badge.
    SetAdsState(adsBased);
    _data = &data;
    // A sprite without an icon in the design gives null, and the pick-up then stays undrawn
    // although its entity is still filled.
    _icon = _look ? _look->Design().FindIcon(data.Sprite()) : nullptr;
    RefreshPictures();
    // Without an initialised entity only the visual side is set up.
    if (_entityContainer && _entityContainer->IsInitialized()) {
        Components::BoosterData id;
        id.Id = data.Id();
        id.AdsBased = adsBased;
        id.AIUsageChance = data.AIUsageChance();
        id.AIUsageDelayMin = data.AIUsageDelayMin();
        id.AIUsageDelayMax = data.AIUsageDelayMax();
        _entityContainer->Set(id);
        // The ground position is taken from the transform here, so SetPosition has to come before
        // Init; a later call moves the object but not the entity's Position2D.
        _entityContainer->Set(Position2D(GetTransform().Position()));
        _entityContainer->Set(Field::RadiusData{data.PickupRadius()});
        _entityContainer->Set(Components::DurationData{duration});
    }
    if (_spawnTweener) _spawnTweener->DoB();
}

void BoosterPickup::Pickup() {
    if (_pickedUp) return;
    // Set before anything else, so being collected and running out in the same frame ends the
    // pick-up once. Only Commission clears it.
    _pickedUp = true;
    // The entity goes at the start of the shrink, so the visual outlives it until the tweener
    // reaches A.
    if (_entityContainer) _entityContainer->DestroyEntity();
    if (_spawnTweener)
        _spawnTweener->DoA();
    else
        Decommission();
}

void BoosterPickup::ResetToInitialState() {
    _data = nullptr;
    _icon = nullptr;
    SetAdsState(false);
    RefreshPictures();
}

void BoosterPickup::Commission() {
    _pickedUp = false;
    // Jumps to hidden before the object is activated, so a reused pick-up does not appear at the
    // size it had before. The A-reached event of this jump is forced and therefore ignored by the
    // handler from Awake.
    if (_spawnTweener) _spawnTweener->ForceA();
    Object().SetActive(true);
}

void BoosterPickup::Decommission() {
    if (!IsCommissioned) return;
    Object().SetActive(false);
    ReturnToPool();
}

void BoosterPickup::SetupEntity(ECS::Entity, ECS::EntityCommandBuffer&) {
    // Stores a plain pointer to this behaviour; the entity does not own it.
    _entityContainer->Add<BoosterPickup>(this);
}

void BoosterPickup::Awake() {
    // Shrunk on its own (not jumped there by Commission): back to the pool.
    if (_spawnTweener)
        _ltt.Add(_spawnTweener->OnAReached().Subscribe([this](bool forced) {
            if (!forced) Decommission();
        }));
}

void BoosterPickup::OnEnable() {
    Core::UpdateSystemExt::StartUpdate(this);
}

void BoosterPickup::OnDisable() {
    Core::UpdateSystemExt::StopUpdate(this);
}

void BoosterPickup::OnDestroy() {
    _ltt.Dispose();
    RemoveFromPool();
}

void BoosterPickup::OnSystemUpdate(float) {
    if (_look && _look->Camera) GetTransform().SetRotation(_look->Camera->Rotation());
    RefreshPictures();
}

void BoosterPickup::RefreshPictures() {
    if (!_spriteRenderer) return;
    // Without an atlas or an icon there is nothing to draw: no material, no draw.
    const bool drawn = _look && _look->Atlas() && _icon;
    // Runs on every refresh, so a null material also takes away the picture of the previous use.
    _spriteRenderer->SetSharedMaterial(drawn ? _look->SpriteMaterial() : nullptr);
    if (_adsIconRenderer) _adsIconRenderer->SetSharedMaterial(drawn ? _look->SpriteMaterial() : nullptr);
    if (!drawn) return;

    const BoosterPickupDesign::Look& d = _look->Design().Pickup;
    // Colour-blind safe mode rings the badge in a colour apart from every crop and the ground.
    const Progress::SafePalette* safe = Progress::SafePalette::InEffect();
    const glm::vec4& ring = safe ? safe->PickupRing : d.RingColor;
    const Engine::Texture* atlas = &_look->Atlas()->AtlasTexture();
    // Scratch values that GlyphPicture fills; they are valid only after it returned true.
    glm::vec4 uv;
    glm::vec2 size;
    Engine::SpriteRenderer& badge = *_spriteRenderer;
    badge.Picture.SourceTexture = atlas;
    badge.Mode = Engine::TextureMode::DistanceField;
    // Starts again from zero on each refresh, because the overlays below append; otherwise the
    // count would grow with every update and run past the array.
    badge.OverlayCount = 0;
    // The ring, the booster's colour inside it, the icon on top.
    if (_look->GlyphPicture(d.BadgeGlyph, d.Size, uv, size)) {
        badge.Picture.UvRect = uv;
        badge.Size = size;
        badge.Color = ring;
    }
    // Appends one layer on top of those before it. A blank glyph takes no slot, so the used slots
    // stay without gaps.
    const auto overlay = [&](char32_t cp, float ink, const glm::vec4& color) {
        if (!_look->GlyphPicture(cp, ink, uv, size)) return;
        Engine::SpriteOverlay& o = badge.Overlays[static_cast<std::size_t>(badge.OverlayCount++)];
        o = {uv, size, glm::vec2(0.0f), color};
    };
    // The same glyph drawn smaller leaves the ring visible. RingWidth is a fraction of the badge
    // size: with size 2 and width 0.1 the inner disc is 2 * 0.8 = 1.6 across, leaving 0.2 of ring
    // on each side.
    overlay(d.BadgeGlyph, d.Size * (1.0f - 2.0f * d.RingWidth), _icon->Color);
    overlay(_icon->Glyph, d.Size * d.IconScale, d.IconColor);

    // Without the advert bonus the second badge keeps its old picture, which does not show because
    // SetAdsState switched its object off.
    if (!_adsIconRenderer || !_adsBased) return;
    Engine::SpriteRenderer& ads = *_adsIconRenderer;
    ads.Picture.SourceTexture = atlas;
    ads.Mode = Engine::TextureMode::DistanceField;
    ads.OverlayCount = 0;
    if (_look->GlyphPicture(d.BadgeGlyph, d.Size * d.AdsScale, uv, size)) {
        ads.Picture.UvRect = uv;
        ads.Size = size;
        ads.Color = ring;
    }
    // Scaled down twice, first to the small badge and then inside its ring: size 2 with AdsScale
    // 0.5 gives a badge of 1.0, and a ring width of 0.1 leaves 0.8 for the icon.
    if (_look->GlyphPicture(d.AdsIcon.Glyph, d.Size * d.AdsScale * (1.0f - 2.0f * d.RingWidth), uv, size)) {
        ads.Overlays[0] = {uv, size, glm::vec2(0.0f), d.AdsIcon.Color};
        ads.OverlayCount = 1;
    }
}

// ------------------------------------------------------------------ template

void BoosterPickup::RegisterComponents() {
    auto& types = ECS::TypeRegistry::Instance();
    types.Register<BoosterPickup>();
    types.Register<Components::BoosterData>();
    types.Register<Position2D>();
    types.Register<Field::RadiusData>();
    types.Register<Components::DurationData>();
}

void BoosterPickup::RegisterTemplateKind(Engine::TemplateRegistry& templates, const BoosterPickupLook& look) {
    // The factory keeps a reference to look and hands its address to each pick-up it builds.
    templates.RegisterFactory(
        TemplateKind,
        [&look](Engine::Scene& scene, const nlohmann::json&,
                Engine::SceneObject* parent) -> Engine::SceneObject& {
            // Registered before the entity container below is built from the hashes of these
            // types.
            RegisterComponents();
            const BoosterPickupDesign::Look& d = look.Design().Pickup;
            Engine::SceneObject& root = scene.CreateObject("BoosterPickup", parent);
            // Built switched off, so every behaviour wakes with its fields in place.
            root.SetActive(false);
            // The pictures sit on a child that the spawn tweener scales, so the root keeps its own
            // scale and only takes the position and the turn to the camera.
            Engine::SceneObject& visual = scene.CreateObject("Sprite", &root);
            auto& badge = visual.AddComponent<Engine::SpriteRenderer>();
            // Up and to the right of the badge, a little towards the camera (the root faces its look).
            Engine::SceneObject& adsIcon = scene.CreateObject("AdsBoosterIcon", &visual);
            // The offset is given in badge sizes: 0.4 with size 2 moves the icon 0.8 units.
            adsIcon.GetTransform().SetLocalPosition({d.AdsOffset.x * d.Size, d.AdsOffset.y * d.Size, -0.05f});
            auto& adsBadge = adsIcon.AddComponent<Engine::SpriteRenderer>();
            adsIcon.SetActive(false);
            // The material slots exist from the start, so showing a pick-up grows no list.
            badge.SetSharedMaterial(0, nullptr);
            adsBadge.SetSharedMaterial(0, nullptr);

            auto& spawn = root.AddComponent<Util::ABTweener>();
            spawn.Target = &visual.GetTransform();
            spawn.DurationToB = d.ShowDuration;
            spawn.DurationToA = d.HideDuration;
            auto& move = root.AddComponent<Util::ABTweener>();
            // These are the components Init sets; a new one set there belongs in this list and in
            // RegisterComponents. The behaviour itself is left out because SetupEntity adds it.
            const std::vector<std::uint64_t> components = {
                ECS::StableHashOf<Components::BoosterData>(), ECS::StableHashOf<Position2D>(),
                ECS::StableHashOf<Field::RadiusData>(), ECS::StableHashOf<Components::DurationData>()};
            auto& pickup = root.AddComponent<BoosterPickup>();
            // Last, so the pick-up is awake when the container makes the entity and calls it.
            auto& container = root.AddComponent<EntitiesExt::EntityContainer>(
                components, EntitiesExt::EntityContainer::HashOfSet(components));
            pickup._spriteRenderer = &badge;
            pickup._adsBoosterIcon = &adsIcon;
            pickup._adsIconRenderer = &adsBadge;
            pickup._spawnTweener = &spawn;
            pickup._moveTweener = &move;
            pickup._entityContainer = &container;
            pickup._look = &look;
            // The supplier is added before the root is activated, so it is known when the
            // container makes the entity and SetupEntity can attach the behaviour.
            container.AddSupplier(&pickup);
            root.SetActive(true);
            return root;
        });
}

} // namespace Boosters
