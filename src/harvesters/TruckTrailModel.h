#pragma once
// The pooled body model of a truck: where its cargo props sit, which of its
// renderers take the owner's colour, and its shrink/grow animator.
#include "engine/rx/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"
#include "field/Prop.h"
#include "harvesters/RenderSwap.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Material;
class MaterialPropertyBlock;
class Renderer;
class Transform;
} // namespace Engine
namespace Util {
class ABTweener;
}

namespace Harvesters {

class TruckTrailModel : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // What a truck body model is built with.
    struct Settings {
        // Local position under the truck.
        glm::vec3 Offset{0.0f};
        // Height of the first cargo prop.
        float InitialVerticalOffset = 0.75f;
        // Added height for each further prop point.
        float VerticalOffsetPerPoint = 2.0f;
        // Where cargo props sit (none null).
        std::vector<Engine::Transform*> PropPoints;
        // Renderers that take the owner's colour block, on this material slot (-1: every slot).
        std::vector<Engine::Renderer*> RenderersToColor;
        int ColorSlot = -1;
        // Renderers whose materials are swapped for see-through ones, and whether each is tinted.
        std::vector<std::pair<Engine::Renderer*, bool>> SwappedRenderers;
        // Renderers left out of the swaps.
        std::vector<Engine::Renderer*> IgnoreRenderers;
        // Shrunk (A) / full size (B); none: no shrink or grow.
        Util::ABTweener* ScaleTweener = nullptr;

        // The first thing wrong, naming the field; empty when the settings are sound.
        std::string Problem() const;
    };

    // Takes the parts, once, before the object first wakes (capturing the swapped
    // renderers' materials); throws Engine::TemplateError naming the first missing field.
    void Configure(const Settings& settings);
    // Where cargo props sit.
    const std::vector<Engine::Transform*>& PropPoints() const { return _settings.PropPoints; }

    Engine::Transform& Transform() const;
    // Parent: parent; local position _offset, identity rotation, unit scale.
    void AttachTo(Engine::Transform& parent);
    void Detach();
    // One pooled prop of propTemplate on every prop point, stacked by height.
    void SetupProp(std::string_view propTemplate, const glm::vec3& offset);
    void RemoveProp();
    void SetMatBlock(const Engine::MaterialPropertyBlock& block);
    // Jump to full size, shrink away; once shrunk (unforced) the model decommissions itself.
    void ScaleToA();
    // Jump to shrunk, grow to full size.
    void ScaleToB();
    void RestoreRenderers();
    void SetRenderersToTransparent(const Engine::Material* colorMat, const Engine::Material* mat);
    const std::vector<Field::Prop*>& AttachedProps() const { return _attachedProps; }

    void Commission() override;
    void Decommission() override;
    bool IsAvailable() const override { return false; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _configured = false;
    Settings _settings;
    // The swapped renderers with the materials they started from.
    std::vector<PartRenderData> _initialRenderData;
    std::vector<Field::Prop*> _attachedProps;
    Rx::Subscription _aReached;
};

} // namespace Harvesters
