/*
 * Hands drag events to the carousel, with each movement divided by the canvas scale.
 */
#include "ui/MainMenu/CarouselDragArea.h"

#include "ui/MainMenu/MainMenuLevels.h"

#include "engine/ui/Canvas.h"

namespace UI::MainMenu {

void CarouselDragArea::OnBeginDrag(const Engine::PointerEventData&) {
    if (_levels) _levels->OnBeginDrag();
}

void CarouselDragArea::OnDrag(const Engine::PointerEventData& e) {
    if (!_levels) return;
    const float scale = e.EventCanvas ? e.EventCanvas->ScaleFactor() : 1.0f;
    // At scale 2, 100 pixels become 50 units; without a canvas or a positive scale, pixels pass
    // unchanged.
    _levels->OnDrag(e.Delta / (scale > 0.0f ? scale : 1.0f));
}

void CarouselDragArea::OnEndDrag(const Engine::PointerEventData&) {
    if (_levels) _levels->OnEndDrag();
}

} // namespace UI::MainMenu
