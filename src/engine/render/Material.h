#pragma once
// How a surface is shaded: lit or unlit, opaque or transparent, a base colour
// (the "_Color" property) and an optional texture. Renderers share materials;
// per-renderer changes go through property blocks.
#include "engine/render/DeviceResource.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace Engine {

enum class ShaderKind : std::uint8_t { Lit, Unlit };
enum class BlendMode : std::uint8_t { Opaque, Transparent };

class Material {
public:
    Material(std::string name, ShaderKind shader = ShaderKind::Lit, BlendMode blend = BlendMode::Opaque,
             const glm::vec4& color = glm::vec4(1.0f));
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // An independent copy with another blend mode: the transparent twin of an
    // opaque material (fading trucks and skins) or the other way round.
    std::unique_ptr<Material> CreateVariant(BlendMode blend, std::string name = {}) const;

    const std::string& Name() const { return _name; }
    ShaderKind Shader() const { return _shader; }
    BlendMode Blend() const { return _blend; }
    bool IsTransparent() const { return _blend == BlendMode::Transparent; }

    // Base colour ("_Color"); alpha matters only for transparent materials.
    glm::vec4 Color() const;
    void SetColor(const glm::vec4& color) { _properties.SetColor(ShaderIds::Color, color); }
    const Texture* MainTexture() const;
    void SetMainTexture(const Texture* texture) { _properties.SetTexture(ShaderIds::MainTex, texture); }

    // Every property value of the material, by shader property id.
    MaterialPropertyBlock& Properties() { return _properties; }
    const MaterialPropertyBlock& Properties() const { return _properties; }

    // Both faces drawn (plant quads, flat props); otherwise back faces are culled.
    bool DoubleSided = false;

    std::uint64_t Id() const { return _id; }

private:
    std::string _name;
    ShaderKind _shader;
    BlendMode _blend;
    MaterialPropertyBlock _properties;
    std::uint64_t _id;
};

// The colour a draw uses: the block's "_Color" when it sets one, else the material's.
glm::vec4 ResolveColor(const Material& material, const MaterialPropertyBlock* block);
// The texture a draw uses, by the same rule; nullptr means plain white.
const Texture* ResolveTexture(const Material& material, const MaterialPropertyBlock* block);

} // namespace Engine
