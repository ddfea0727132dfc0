#pragma once
// Haptic feedback by the game's kinds, honouring the saved vibration switch.
#include "progress/GameConfig.h"

namespace Engine {
class Haptics;
}

namespace Presentation {

class VibroWrapper {
public:
    // Nothing when vibration is off; otherwise the kind's haptic (Warning and Failure
    // share the warning one; Unknown and other values nothing). haptics: Current() when null.
    static void Vibrate(Progress::VibroTypes type, Engine::Haptics* haptics = nullptr);
};

} // namespace Presentation
