#pragma once
// A directional light shining along its object's forward (+z). While enabled
// and active it is one of the lights Graphics::Current() shades with.
#include "engine/render/Light.h"
#include "engine/render/RenderHooks.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Graphics;

class LightComponent : public Behaviour, public IRenderSource {
public:
    // Colour, intensity, ambient and shadow switch; the direction follows the transform.
    Light& Settings() { return _light; }
    const Light& Settings() const { return _light; }

    void SubmitDraws(Graphics& graphics) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Light _light;
    Graphics* _graphics = nullptr;
};

} // namespace Engine
