#pragma once
// Clips the element's subtree (drawing and presses) to the element's
// rectangle, as an axis-aligned box in canvas space (scrolling lists, carousels).
#include "engine/scene/Behaviour.h"

namespace Engine {

class RectMask : public Behaviour {};

} // namespace Engine
