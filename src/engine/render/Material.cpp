/*
 * Keeps colour and main texture in a property block, so a draw's own block can override either one
 * alone. ResolveColor and ResolveTexture ask that block first and fall back to the material.
 */
#include "engine/render/Material.h"

namespace Engine {

Material::Material(std::string name, ShaderKind shader, BlendMode blend, const glm::vec4& color)
    : _name(std::move(name)), _shader(shader), _blend(blend), _id(NextRenderObjectId()) {
    _properties.SetColor(ShaderIds::Color, color);
}

// A copy gets a new id, because Graphics groups opaque draws by id and a shared one would mix two
// materials.
Material::Material(const Material& other)
    : DoubleSided(other.DoubleSided), _name(other._name), _shader(other._shader), _blend(other._blend),
      _properties(other._properties), _id(NextRenderObjectId()) {}

// Goes through the copy constructor, so the variant has its own id. An empty name keeps the
// source's name.
std::unique_ptr<Material> Material::CreateVariant(BlendMode blend, std::string name) const {
    auto copy = std::make_unique<Material>(*this);
    copy->_blend = blend;
    if (!name.empty()) copy->_name = std::move(name);
    return copy;
}

glm::vec4 Material::Color() const {
    glm::vec4 c(1.0f);
    _properties.TryGetVector(ShaderIds::Color, c);
    return c;
}

const Texture* Material::MainTexture() const {
    const Texture* t = nullptr;
    _properties.TryGetTexture(ShaderIds::MainTex, t);
    return t;
}

glm::vec4 ResolveColor(const Material& material, const MaterialPropertyBlock* block) {
    glm::vec4 c;
    if (block && block->TryGetVector(ShaderIds::Color, c)) return c;
    return material.Color();
}

const Texture* ResolveTexture(const Material& material, const MaterialPropertyBlock* block) {
    const Texture* t = nullptr;
    if (block && block->TryGetTexture(ShaderIds::MainTex, t)) return t;
    return material.MainTexture();
}

} // namespace Engine
