#pragma once
// One designer-made interface animation that can be played again from the
// start: a punch or a scale of a transform, or a fade of a canvas group.
// Restart rewinds it (the start value is applied at once), kills what still
// runs, builds the tween anew and plays it.
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

namespace Engine {
class CanvasGroup;
class Transform;
} // namespace Engine

namespace UI {

struct UITweenAnimation {
    enum class Kind : unsigned char {
        Scale,      // Target's local scale From -> To
        PunchScale, // Target's local scale swings by To and settles back on From
        Fade,       // Group's alpha From.x -> To.x
    };

    Kind What = Kind::Scale;
    Engine::Transform* Target = nullptr;
    Engine::CanvasGroup* Group = nullptr;
    glm::vec3 From{1.0f};
    glm::vec3 To{1.0f};
    float Duration = 0.3f;
    float Delay = 0.0f;
    Engine::Tweening::Ease Easing = Engine::Tweening::Ease::OutQuad;

    void Restart();
    void Kill();
    bool IsPlaying() const { return _tween.IsActive(); }

private:
    Engine::Tweening::Tween _tween;
};

} // namespace UI
