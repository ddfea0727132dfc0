#pragma once
// One booster lying on the field: a pooled scene object drawn as a camera-facing
// round badge with the booster's icon, backed by an entity that carries its
// identity (BoosterData), ground position (Position2D), pick-up radius
// (RadiusData) and remaining lifetime (DurationData). The behaviour itself is
// attached to the entity, so the pick-up system reaches it.
//
// Life: commissioned (hidden, active) -> Init (grows in, entity filled, lifetime
// running) -> picked up or expired (entity destroyed, shrinks) -> once shrunk on
// its own, decommissioned back to its pool.
#include "boosters/BoosterPickupDesign.h"
#include "core/IUpdatable.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"
#include "world/IEntitySupplier.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine {
class FontAtlas;
class Material;
class SceneObject;
class SpriteRenderer;
class TemplateRegistry;
class Transform;
} // namespace Engine
namespace EntitiesExt {
class EntityContainer;
}
namespace Util {
class ABTweener;
}

namespace Boosters {

class BoosterBaseData;

// What every pick-up built from one template shares: the design, the camera the
// pick-ups turn to, and where icons are drawn from (a glyph atlas with the icon
// font as its own selection; without one, headless, pick-ups show nothing).
class BoosterPickupLook {
public:
    explicit BoosterPickupLook(BoosterPickupDesign design);
    ~BoosterPickupLook();

    const BoosterPickupDesign& Design() const { return _design; }
    // Icons come from selection of atlas from now on. Throws Progress::ContentError
    // (naming the design file) when the font lacks a glyph the design names.
    void SetAtlas(Engine::FontAtlas* atlas, int selection);
    Engine::FontAtlas* Atlas() const { return _atlas; }
    int Selection() const { return _selection; }
    const Engine::Material* SpriteMaterial() const { return _material.get(); }
    // The camera whose look direction the pick-ups face (null: they keep their rotation).
    Engine::Transform* Camera = nullptr;

    // The picture of glyph cp drawn with its larger inked side `ink` world units
    // long: its uv rectangle and the quad size that covers its padded bitmap.
    // False without an atlas or for a blank glyph.
    bool GlyphPicture(char32_t cp, float ink, glm::vec4& uv, glm::vec2& size) const;

private:
    BoosterPickupDesign _design;
    std::unique_ptr<Engine::Material> _material;
    Engine::FontAtlas* _atlas = nullptr;
    int _selection = 0;
};

class BoosterPickup : public Engine::Behaviour,
                      public Engine::IGenericPoolElement,
                      public EntitiesExt::IEntitySupplier,
                      public Core::IUpdatable {
public:
    ECS_MANAGED("Boosters.BoosterPickup");
    // Template kind registered by RegisterTemplateKind; its record is empty.
    static constexpr const char* TemplateKind = "BoosterPickup";

    // ---- designer fields
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    // Shown only on advert-bonus pick-ups.
    Engine::SceneObject* _adsBoosterIcon = nullptr;
    Engine::SpriteRenderer* _adsIconRenderer = nullptr;
    // Hidden (A) and shown (B); scales the visuals.
    Util::ABTweener* _spawnTweener = nullptr;
    // Present for the designers' move animation; nothing drives it.
    Util::ABTweener* _moveTweener = nullptr;
    EntitiesExt::EntityContainer* _entityContainer = nullptr;
    const BoosterPickupLook* _look = nullptr;

    const BoosterBaseData* Data() const { return _data; }
    bool AdsBased() const { return _adsBased; }
    bool PickedUp() const { return _pickedUp; }
    glm::vec3 Position() const;

    // Shows data's icon (with the advert badge when adsBased), fills the entity
    // through the begin-frame buffer (values from the next frame on) and grows in.
    void Init(const BoosterBaseData& data, float duration, bool adsBased);
    // Collected or run out: the first call destroys the entity and starts the
    // shrink; later calls do nothing.
    void Pickup();
    void Expire() { Pickup(); }
    void SetAdsState(bool adsBased);
    void SetPosition(const glm::vec3& position);
    // Forgets the booster and the advert state; the icon is cleared.
    void ResetToInitialState();

    // Faces the camera's look direction and refreshes the pictures (the atlas may have grown).
    void OnSystemUpdate(float deltaTime) override;

    // Pool element: clears the picked-up state, jumps to hidden, activates the object.
    void Commission() override;
    // Only while commissioned: deactivates the object and returns it to its pool.
    void Decommission() override;
    // Never taken back by the auto-return check: it returns itself once shrunk.
    bool IsAvailable() const override { return false; }

    // Attaches the behaviour to its entity.
    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;

    // The kind "BoosterPickup" building pick-ups that look as look says (look must outlive the registry).
    static void RegisterTemplateKind(Engine::TemplateRegistry& templates, const BoosterPickupLook& look);
    // The components of a pick-up's entity, registered with the type registry.
    static void RegisterComponents();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshPictures();

    const BoosterBaseData* _data = nullptr;
    const BoosterPickupDesign::Icon* _icon = nullptr;
    bool _adsBased = false;
    bool _pickedUp = false;
    Rx::CompositeDisposable _ltt;
};

} // namespace Boosters
