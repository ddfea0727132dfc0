#pragma once
// Position, rotation and scale of a scene object, local to its parent, with
// the world pose derived on demand (cached until the object or an ancestor
// moves). Ground-plane courses are yaws in degrees about world up: course 0
// faces +z, 90 faces +x (clockwise seen from above).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return _owner; }

    // ---- local pose (relative to the parent)
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    // Zero position, identity rotation, unit scale.
    void ResetLocal();

    // ---- world pose
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // World scale as the product of the scales up the chain (exact without
    // rotated non-uniform scales, which the game does not use).
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::mat4 LocalToWorldMatrix() const;

    // ---- directions in the world
    glm::vec3 Forward() const; // +z of the object
    glm::vec3 Right() const;   // +x
    glm::vec3 Up() const;      // +y
    // Turns the object so its forward is dir (with world up kept upright).
    void SetForward(const glm::vec3& dir);
    // Turns the object so its forward points at target.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    // ---- yaw helpers (degrees)
    // Course of the world forward, in [0, 360).
    float Yaw() const;
    // World rotation = a pure yaw.
    void SetYaw(float degrees);
    void SetLocalYaw(float degrees);
    static glm::quat YawRotation(float degrees);
    // Course of a direction in the ground plane (its y ignored), in [0, 360).
    static float YawOf(const glm::vec3& direction);
    // Unit ground-plane direction of a course.
    static glm::vec3 DirectionOfYaw(float degrees);

    // ---- points and directions between spaces
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // ---- hierarchy
    Transform* Parent() const { return _parent; }
    // Re-parents (nullptr: to the scene root). worldPositionStays keeps the
    // world pose; otherwise the local pose is kept. Throws on a cycle or a
    // parent of another scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return _children.size(); }
    // Room for count children, so attaching that many later allocates nothing.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    Transform& GetChild(std::size_t index) const { return *_children.at(index); }
    // Child by name, or a path of names "a/b/c"; nullptr when absent.
    Transform* Find(std::string_view path) const;
    // True when this is other or below it.
    bool IsChildOf(const Transform& other) const;
    std::size_t SiblingIndex() const;
    // Moves this among its parent's children to index (clamped to the last
    // place), keeping the others' order: later siblings draw over earlier ones.
    // A root stays where it is. Allocates nothing.
    void SetSiblingIndex(std::size_t index);

private:
    friend class Scene;
    void MarkDirty();
    void Refresh() const;

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // World pose cache, valid while !_dirty.
    mutable glm::vec3 _worldPosition{0.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    mutable bool _dirty = false;
};

} // namespace Engine
