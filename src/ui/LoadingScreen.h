#pragma once
// The cover shown while a match is being prepared (screen type LoadingScreen).
// Its visuals are designer content under rootView.
#include "ui/WindowUI.h"

namespace UI {

class LoadingScreen : public WindowUI {
public:
    EScreenType ScreenType() const override { return EScreenType::LoadingScreen; }
};

} // namespace UI
