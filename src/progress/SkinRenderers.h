#pragma once
// The renderers of a skin's model and which of its three looks they wear:
// their own materials, a see-through twin (fades), or a "locked" material
// (previews of skins not owned yet). Exactly one of the three is current; a
// switch to the current look touches no renderer.
#include <vector>

namespace Engine {
class Material;
class MaterialPropertyBlock;
class Renderer;
} // namespace Engine

namespace Progress {

class SkinRenderers {
public:
    enum class Look { Default, Transparent, Locked };

    // Remembers each renderer's own materials as the default look.
    void Capture(std::vector<Engine::Renderer*> renderers);
    const std::vector<Engine::Renderer*>& Renderers() const { return _renderers; }

    // The block on every renderer; then alpha 1 or more: the default look, below 1: transparent.
    void SetAlpha(const Engine::MaterialPropertyBlock& block, float alpha,
                  const Engine::Material* transparent);
    void SetBlock(const Engine::MaterialPropertyBlock& block);
    void Restore();
    // Every slot of every renderer onto mat (nothing when mat is null).
    void SetTransparent(const Engine::Material* mat);
    void SetLocked(const Engine::Material* mat);
    Look Current() const { return _look; }

private:
    void All(const Engine::Material* mat);

    std::vector<Engine::Renderer*> _renderers;
    std::vector<std::vector<const Engine::Material*>> _own;
    const Engine::Material* _lockedWith = nullptr;
    Look _look = Look::Default;
};

} // namespace Progress
