#pragma once
// The part of the main menu that drags the carousel: a press that turns into
// a drag anywhere on it moves the strip, letting go snaps it. Screen pixels
// are turned into canvas units, so a drag means the same on any screen.
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace UI::MainMenu {

class MainMenuLevels;

class CarouselDragArea : public Engine::Behaviour,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
public:
    MainMenuLevels* _levels = nullptr;

    void OnBeginDrag(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;
    void OnEndDrag(const Engine::PointerEventData& e) override;
};

} // namespace UI::MainMenu
