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
    // ---- designer fields
    // Local position under the truck.
    glm::vec3 _offset{0.0f};
    // Height of the first cargo prop.
    float _initialVerticalOffset = 0.75f;
    // Added height for each further prop point.
    float _verticalOffsetPerPoint = 2.0f;
    // Where cargo props sit.
    std::vector<Engine::Transform*> _propPoints;
    // Renderers that take the owner's colour block, on this material slot (-1: every slot).
    std::vector<Engine::Renderer*> _renderersToColor;
    int _colorSlot = -1;
    std::vector<PartRenderData> _initialRenderData;
    std::vector<Engine::Renderer*> _ignoreRenderers;
    // Shrunk (A) / full size (B).
    Util::ABTweener* _scaleTweneer = nullptr;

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

    // Authoring: captures a renderer with its current material.
    void AddRenderer(Engine::Renderer& renderer, bool hasColor);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Field::Prop*> _attachedProps;
    Rx::Subscription _aReached;
};

} // namespace Harvesters
