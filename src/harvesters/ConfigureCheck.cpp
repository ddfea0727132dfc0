#include "harvesters/ConfigureCheck.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"

namespace Harvesters {

namespace {

std::string Where(const char* part, const Engine::SceneObject& object) {
    return std::string(part) + " on \"" + object.Name() + "\"";
}

} // namespace

void ConfigureCheck::BeforeConfigure(bool configured, const char* part, const Engine::SceneObject& object,
                                     const std::string& problem) {
    if (configured) throw Engine::TemplateError(Where(part, object) + ": configured twice");
    if (!problem.empty()) throw Engine::TemplateError(Where(part, object) + ": " + problem);
}

void ConfigureCheck::OnWake(bool configured, const char* part, const Engine::SceneObject& object) {
    // Every part below is relied on from the first wake: Configure has to come first.
    if (!configured) throw Engine::TemplateError(Where(part, object) + " woke up unconfigured");
}

} // namespace Harvesters
