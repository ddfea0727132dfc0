#pragma once
// What shows the user's applied skin outside a match (the main menu's
// harvester view): SkinSystem hands it every change of the applied skin.
namespace Progress {

class SkinData;
class SkinGroup;

class ISkinPreview {
public:
    virtual ~ISkinPreview() = default;
    // Shows skin, a variant of group; animate: the change is animated rather than instant.
    virtual void ShowSkin(const SkinGroup& group, const SkinData& skin, bool animate) = 0;
};

} // namespace Progress
