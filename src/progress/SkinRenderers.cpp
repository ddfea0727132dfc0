/*
 * Switches a set of renderers between their own materials and one shared material, remembering the
 * current look to skip needless work. Capture must come first: it stores the materials that
 * Restore returns.
 */
#include "progress/SkinRenderers.h"

#include "engine/render/Renderer.h"

namespace Progress {

void SkinRenderers::Capture(std::vector<Engine::Renderer*> renderers) {
    _renderers = std::move(renderers);
    _own.clear();
    // _own runs parallel to _renderers, index by index; the pointers must not be null.
    for (Engine::Renderer* r : _renderers)
        _own.push_back(r->SharedMaterials());
    _look = Look::Default;
}

void SkinRenderers::SetBlock(const Engine::MaterialPropertyBlock& block) {
    for (Engine::Renderer* r : _renderers)
        r->SetPropertyBlock(block);
}

void SkinRenderers::SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha,
                             const Engine::Material* transparent) {
    // Set on every call, as the block can change while the look stays the same.
    SetBlock(block);
    if (alpha >= 1.0f)
        Restore();
    else
        SetTransparent(transparent);
}

void SkinRenderers::Restore() {
    if (_look == Look::Default) return;
    for (std::size_t i = 0; i < _renderers.size(); ++i)
        _renderers[i]->SetSharedMaterials(_own[i]);
    _look = Look::Default;
}

void SkinRenderers::SetTransparent(const Engine::Material* mat) {
    if (!mat || _look == Look::Transparent) return;
    All(mat);
    _look = Look::Transparent;
}

void SkinRenderers::SetLocked(const Engine::Material* mat) {
    // Unlike the see-through look, the locked one is applied again when a different material is
    // given.
    if (!mat || (_look == Look::Locked && _lockedWith == mat)) return;
    All(mat);
    _lockedWith = mat;
    _look = Look::Locked;
}

void SkinRenderers::All(const Engine::Material* mat) {
    for (Engine::Renderer* r : _renderers)
        r->SetAllSharedMaterials(mat);
}

} // namespace Progress
