#include "engine/app/QualitySettings.h"

#include <algorithm>

namespace Engine {

// The project's default is the shadowed level; the game drops to 0 itself
// when the frame rate stays low.
QualitySettings::QualitySettings() : _names{"Low", "High"}, _level(1) {}

void QualitySettings::SetLevel(int level, bool applyExpensiveChanges) {
    level = std::clamp(level, 0, static_cast<int>(_names.size()) - 1);
    if (level == _level) return;
    _level = level;
    _onChanged.Invoke(level, applyExpensiveChanges);
}

} // namespace Engine
