/*
 * Keeps property values in a list with at most one entry per id. The setters go through Slot,
 * which finds or appends the entry and counts the change; the getters go through Find, which
 * changes nothing. The kind given by the latest set decides which getters accept an entry.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

// The reference points into _entries, so use it before the next call, which may grow the vector
// and move its entries.
MaterialPropertyBlock::Entry& MaterialPropertyBlock::Slot(ShaderPropertyId id, Kind kind) {
    ++_version;
    for (Entry& e : _entries) {
        if (e.Id == id) {
            e.Type = kind;
            return e;
        }
    }
    _entries.push_back({id, kind, glm::vec4(0.0f), nullptr});
    return _entries.back();
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(ShaderPropertyId id) const {
    for (const Entry& e : _entries)
        if (e.Id == id) return &e;
    return nullptr;
}

void MaterialPropertyBlock::SetFloat(ShaderPropertyId id, float value) {
    Slot(id, Kind::Float).Value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}
void MaterialPropertyBlock::SetColor(ShaderPropertyId id, const glm::vec4& color) {
    Slot(id, Kind::Vector).Value = color;
}
void MaterialPropertyBlock::SetVector(ShaderPropertyId id, const glm::vec4& value) {
    Slot(id, Kind::Vector).Value = value;
}
void MaterialPropertyBlock::SetTexture(ShaderPropertyId id, const Texture* texture) {
    Slot(id, Kind::Texture).Tex = texture;
}

bool MaterialPropertyBlock::TryGetFloat(ShaderPropertyId id, float& out) const {
    const Entry* e = Find(id);
    // Floats and vectors share Value, so a colour reads back here as its red channel; only texture
    // entries are refused.
    if (!e || e->Type == Kind::Texture) return false;
    out = e->Value.x;
    return true;
}
bool MaterialPropertyBlock::TryGetVector(ShaderPropertyId id, glm::vec4& out) const {
    const Entry* e = Find(id);
    if (!e || e->Type == Kind::Texture) return false;
    out = e->Value;
    return true;
}
// A texture set to nullptr still counts as set: the result is true and out becomes null.
bool MaterialPropertyBlock::TryGetTexture(ShaderPropertyId id, const Texture*& out) const {
    const Entry* e = Find(id);
    if (!e || e->Type != Kind::Texture) return false;
    out = e->Tex;
    return true;
}
bool MaterialPropertyBlock::Has(ShaderPropertyId id) const {
    return Find(id) != nullptr;
}

// Entries that other lacks stay as they are, and _version rises once per copied entry.
void MaterialPropertyBlock::CopyFrom(const MaterialPropertyBlock& other) {
    for (const Entry& e : other._entries) {
        Entry& mine = Slot(e.Id, e.Type);
        mine.Value = e.Value;
        mine.Tex = e.Tex;
    }
}

} // namespace Engine
