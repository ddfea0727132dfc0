/*
 * Turns a screen type into its fixed name; a value outside the enum, such as 1, falls past the
 * switch and gives "Unknown".
 */
#include "ui/EScreenType.h"

namespace UI {

const char* ToString(EScreenType type) {
    switch (type) {
    case EScreenType::MainMenuScreen:
        return "MainMenuScreen";
    case EScreenType::GamePlayHUD:
        return "GamePlayHUD";
    case EScreenType::WaitingScreen:
        return "WaitingScreen";
    case EScreenType::LoadingScreen:
        return "LoadingScreen";
    case EScreenType::ReviveScreen:
        return "ReviveScreen";
    }
    return "Unknown";
}

} // namespace UI
