#pragma once
// The settings panel's comfort rows: reduced motion (a switch) and text size
// (each press steps 100 -> 125 -> 150 -> 100 %). Both are saved with the
// progress and put into effect at once: the text size on the interface's
// canvas, reduced motion on the tweens of its loop (Apply does the same at
// start-up).
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Button;
class Canvas;
class SceneObject;
class Text;
} // namespace Engine

namespace UI::MainMenu {

class ComfortSettingsUI : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::Button* motionBtn = nullptr;
    Engine::Button* textSizeBtn = nullptr;
    // The red stroke over the motion glyph while motion is reduced.
    Engine::SceneObject* motionOffIcon = nullptr;
    Engine::Text* motionLabel = nullptr;
    Engine::Text* textSizeLabel = nullptr;
    Engine::Canvas* canvas = nullptr;

    // The saved comfort settings put into effect on the canvas and its loop's tweens.
    static void Apply(Engine::Canvas& canvas);
    // The text size offered after percent.
    static int NextTextScale(int percent);

    void OnMotionClick();
    void OnTextSizeClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    Rx::CompositeDisposable _ltt;
};

} // namespace UI::MainMenu
