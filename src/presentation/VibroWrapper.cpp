/*
 * Translates the game's vibration kinds into engine haptics, once the saved switch and the
 * presence of a haptics object have been checked.
 */
#include "presentation/VibroWrapper.h"

#include "engine/services/Haptics.h"
#include "progress/GameData.h"

namespace Presentation {

void VibroWrapper::Vibrate(Progress::VibroTypes type, Engine::Haptics* haptics) {
    // Checked before anything else, so the switch also silences a haptics object passed in by the
    // caller.
    if (!Progress::GameData::IsVibroOn()) return;
    if (!haptics) haptics = Engine::Haptics::Current();
    if (!haptics) return;
    using Engine::HapticKind;
    using Progress::VibroTypes;
    switch (type) {
    case VibroTypes::Selection:
        haptics->Play(HapticKind::Selection);
        break;
    case VibroTypes::Success:
        haptics->Play(HapticKind::Success);
        break;
    case VibroTypes::Warning:
    case VibroTypes::Failure:
        haptics->Play(HapticKind::Warning);
        break;
    case VibroTypes::LightImpact:
        haptics->Play(HapticKind::LightImpact);
        break;
    case VibroTypes::MediumImpact:
        haptics->Play(HapticKind::MediumImpact);
        break;
    case VibroTypes::HeavyImpact:
        haptics->Play(HapticKind::HeavyImpact);
        break;
    // A kind without a case is ignored, so a new VibroTypes value stays silent until it gets one.
    default:
        break;
    }
}

} // namespace Presentation
