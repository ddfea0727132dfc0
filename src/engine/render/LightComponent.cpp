/*
 * Registers its light both as a light and as a render source. Render runs sources first, so
 * SubmitDraws refreshes the direction before shadows and shading read it.
 */
#include "engine/render/LightComponent.h"

#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void LightComponent::SubmitDraws(Graphics&) {
    _light.Direction = GetTransform().Forward();
}

void LightComponent::OnEnable() {
    _light.Name = Object().Name();
    _light.Direction = GetTransform().Forward();
    _graphics = Graphics::Current();
    if (!_graphics) return;
    _graphics->AddSource(this);
    _graphics->AddLight(&_light);
}

void LightComponent::OnDisable() {
    // A Graphics that is no longer current may be gone, so it is not called.
    if (_graphics && _graphics == Graphics::Current()) {
        _graphics->RemoveSource(this);
        _graphics->RemoveLight(&_light);
    }
    _graphics = nullptr;
}

} // namespace Engine
