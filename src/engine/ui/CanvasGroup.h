#pragma once
// Fades and locks a whole subtree of the interface: Alpha multiplies every
// graphic below, Interactable switches its buttons off, BlocksRaycasts false
// lets presses pass through it.
#include "engine/scene/Behaviour.h"

namespace Engine {

class CanvasGroup : public Behaviour {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    // Whether every enabled group on obj and its ancestors allows interaction.
    static bool AllowsInteraction(const SceneObject& obj);
};

} // namespace Engine
