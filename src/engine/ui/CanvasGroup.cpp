/*
 * Walks from the object itself up through its ancestors, stopping at the first enabled group that
 * forbids interaction.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const SceneObject& obj) {
    for (const SceneObject* p = &obj; p; p = p->Parent()) {
        const auto* g = p->GetComponent<CanvasGroup>();
        if (g && g->Enabled() && !g->Interactable) return false;
    }
    return true;
}

} // namespace Engine
