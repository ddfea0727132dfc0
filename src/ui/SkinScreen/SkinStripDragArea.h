#pragma once
// The band of the skin screen over the 3-D strip: a horizontal drag pushes
// the strip (screen pixels turned into canvas units, then into strip units),
// holding the finger down slows it less, letting go lets it run out and snap.
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace UI::SkinScreens {

class HarvesterPreview;

class SkinStripDragArea : public Engine::Behaviour,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    HarvesterPreview* _preview = nullptr;
    // Strip push per canvas unit of drag.
    float _pushPerCanvasUnit = 0.05f;

    void OnBeginDrag(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;
    void OnEndDrag(const Engine::PointerEventData& e) override;
};

} // namespace UI::SkinScreens
