/*
 * Looks up a graphic's RectTransform on its scene object at every call.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::Rect() const {
    return Object().GetComponent<RectTransform>();
}

} // namespace Engine
