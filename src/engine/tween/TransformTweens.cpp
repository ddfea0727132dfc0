#include "engine/tween/TransformTweens.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Tweening {

TweenManager& ManagerOf(const Transform& t) {
    return TweenManager::Of(t.Object().GetScene().Loop());
}

// Tags the tween with the transform and ties it to the object's life.
static Tween Bind(Tween tween, Transform& t) {
    Scene* scene = &t.Object().GetScene();
    const ObjectId id = t.Object().Id();
    // Eases that overshoot are bounces, and reduced motion cuts them.
    return tween.SetTarget(&t).SetMotion(Motion::Overshoot).SetLink([scene, id] {
        const SceneObject* o = scene->Resolve(id);
        return o && !o->IsDestroying();
    });
}

Tween Move(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return Bind(ManagerOf(t).To([p] { return p->Position(); }, [p](const glm::vec3& v) { p->SetPosition(v); },
                                to, duration),
                t);
}

Tween LocalMove(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return Bind(ManagerOf(t).To([p] { return p->LocalPosition(); },
                                [p](const glm::vec3& v) { p->SetLocalPosition(v); }, to, duration),
                t);
}

Tween Scale(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return Bind(ManagerOf(t).To([p] { return p->LocalScale(); },
                                [p](const glm::vec3& v) { p->SetLocalScale(v); }, to, duration),
                t);
}

Tween Scale(Transform& t, float to, float duration) {
    // One number serves all three axes: 2 becomes (2, 2, 2).
    return Scale(t, glm::vec3(to), duration);
}

Tween Rotate(Transform& t, const glm::quat& to, float duration) {
    Transform* p = &t;
    return Bind(ManagerOf(t).To([p] { return p->Rotation(); }, [p](const glm::quat& q) { p->SetRotation(q); },
                                to, duration),
                t);
}

Tween LocalRotate(Transform& t, const glm::quat& to, float duration) {
    Transform* p = &t;
    return Bind(ManagerOf(t).To([p] { return p->LocalRotation(); },
                                [p](const glm::quat& q) { p->SetLocalRotation(q); }, to, duration),
                t);
}

// The rest value is read when the punch starts, so a second punch begun mid-swing settles at the
// swung scale. Calling KillTweens with complete first puts the scale back, because a punch ends
// with an offset of 0.
Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Bind(ManagerOf(t).Punch([p] { return p->LocalScale(); },
                                   [p](const glm::vec3& v) { p->SetLocalScale(v); }, punch, duration, vibrato,
                                   elasticity),
                t);
}

Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Bind(ManagerOf(t).Punch([p] { return p->LocalPosition(); },
                                   [p](const glm::vec3& v) { p->SetLocalPosition(v); }, punch, duration,
                                   vibrato, elasticity),
                t);
}

int KillTweens(Transform& t, bool complete) {
    return ManagerOf(t).KillTweensOf(&t, complete);
}

} // namespace Engine::Tweening
