#pragma once
// Graphics quality levels. The renderer reads the current level; the game
// picks it. Level 0 renders without shadows, level 1 with them.
#include "engine/app/CallbackList.h"

#include <string>
#include <vector>

namespace Engine {

class QualitySettings {
public:
    QualitySettings();

    // The level in use, an index into Names().
    int Level() const { return _level; }
    // Switches to level (clamped into the known levels) and tells the
    // listeners when it changed. applyExpensiveChanges asks the renderer to
    // also rebuild what is costly to change (shadow maps, anti-aliasing).
    void SetLevel(int level, bool applyExpensiveChanges = false);
    const std::vector<std::string>& Names() const { return _names; }
    // Whether the current level draws shadows.
    bool ShadowsEnabled() const { return _level >= 1; }
    // Listeners of (new level, applyExpensiveChanges).
    CallbackList<int, bool>& OnChanged() { return _onChanged; }

private:
    std::vector<std::string> _names;
    int _level;
    CallbackList<int, bool> _onChanged;
};

} // namespace Engine
