/*
 * Passes drags on the band to the strip's preview as a held flag and pushes.
 */
#include "ui/SkinScreen/SkinStripDragArea.h"

#include "ui/SkinScreen/HarvesterPreview.h"

#include "engine/ui/Canvas.h"

namespace UI::SkinScreens {

void SkinStripDragArea::OnBeginDrag(const Engine::PointerEventData&) {
    if (_preview) _preview->InputHeld = true;
}

void SkinStripDragArea::OnDrag(const Engine::PointerEventData& e) {
    if (!_preview) return;
    const float scale = e.EventCanvas ? e.EventCanvas->ScaleFactor() : 1.0f;
    // At scale 2, a 40 pixel drag is 20 canvas units and pushes by 1.0; a scale of zero counts as
    // 1.
    _preview->Push(e.Delta.x / (scale > 0.0f ? scale : 1.0f) * _pushPerCanvasUnit);
}

void SkinStripDragArea::OnEndDrag(const Engine::PointerEventData&) {
    if (_preview) _preview->InputHeld = false;
}

} // namespace UI::SkinScreens
