#pragma once
// The one check every harvester part makes of its settings: configured once,
// with sound settings, before the object first wakes. Each failure throws
// Engine::TemplateError naming the part, its object and the problem.
#include <string>

namespace Engine {
class SceneObject;
}

namespace Harvesters {

struct ConfigureCheck {
    // Before taking settings: throws when already configured or when problem is not empty.
    static void BeforeConfigure(bool configured, const char* part, const Engine::SceneObject& object,
                                const std::string& problem);
    // On waking: throws when never configured.
    static void OnWake(bool configured, const char* part, const Engine::SceneObject& object);
};

} // namespace Harvesters
