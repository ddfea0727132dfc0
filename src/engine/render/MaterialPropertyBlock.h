#pragma once
// Per-renderer overrides of material properties (colour, alpha, vectors,
// textures), applied on top of the shared material without copying it.
#include "engine/render/ShaderProperty.h"

#include <glm/vec4.hpp>

#include <vector>

namespace Engine {

class Texture;

class MaterialPropertyBlock {
public:
    void SetFloat(ShaderPropertyId id, float value);
    void SetColor(ShaderPropertyId id, const glm::vec4& color);
    void SetVector(ShaderPropertyId id, const glm::vec4& value);
    void SetTexture(ShaderPropertyId id, const Texture* texture);

    // Reads a value set on this block; false (out untouched) when it is not set.
    bool TryGetFloat(ShaderPropertyId id, float& out) const;
    bool TryGetVector(ShaderPropertyId id, glm::vec4& out) const;
    bool TryGetTexture(ShaderPropertyId id, const Texture*& out) const;
    bool Has(ShaderPropertyId id) const;

    // Sets every value of other on this block (other's win).
    void CopyFrom(const MaterialPropertyBlock& other);
    void Clear() { _entries.clear(); }
    bool IsEmpty() const { return _entries.empty(); }
    // Bumped on every change; renderers compare it to skip re-resolving.
    unsigned Version() const { return _version; }

private:
    enum class Kind : unsigned char { Float, Vector, Texture };
    struct Entry {
        ShaderPropertyId Id;
        Kind Type;
        glm::vec4 Value;
        const Texture* Tex;
    };
    Entry& Slot(ShaderPropertyId id, Kind kind);
    const Entry* Find(ShaderPropertyId id) const;
    std::vector<Entry> _entries;
    unsigned _version = 0;
};

} // namespace Engine
