/*
 * Keeps each object's local pose as the source of truth and derives the world pose from it through
 * the parent chain. Setters store local values and mark the subtree dirty; world getters call
 * Refresh, which brings the ancestors up to date first, then caches the result. World-space
 * setters work backwards, turning the wanted world pose into a local one against the refreshed
 * parent. Because the cache is mutable, even const getters may write to it, on this transform and
 * its ancestors.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Component-wise a / b, leaving a component 0 where the divisor is 0 (a
// collapsed scale has no inverse; keep the pose finite).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
}

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. A tiny negative such as
// -1e-9 rounds to exactly 360 when 360 is added, hence the last test, which keeps the result below
// 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

// ---------------------------------------------------------------- local pose

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalised on the way in because Refresh copies a root's local rotation to the world cache
    // as it is.
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

void Transform::ResetLocal() {
    _localPosition = glm::vec3(0.0f);
    _localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    _localScale = glm::vec3(1.0f);
    MarkDirty();
}

// Invariant: a dirty transform has only dirty descendants, so marking can
// stop at the first one already dirty.
void Transform::MarkDirty() {
    // Stopping here keeps repeated moves cheap: after the first one, further setter calls before
    // the next read don't walk the subtree again.
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children)
        c->MarkDirty();
}

// Recurses up to the nearest clean ancestor, then fills the caches on the way back down. A
// transform is cleaned only after its parent, which upholds the rule MarkDirty relies on: a clean
// transform never sits below a dirty one.
void Transform::Refresh() const {
    if (!_dirty) return;
    if (_parent) {
        _parent->Refresh();
        const glm::quat& pr = _parent->_worldRotation;
        _worldRotation = glm::normalize(pr * _localRotation);
        _worldScale = _parent->_worldScale * _localScale;
        // The parent's scale applies before its rotation. With the parent at (10,0,0), yaw 90 and
        // scale 2, local (0,0,2) scales to (0,0,4), turns to (4,0,0) and lands at (14,0,0).
        _worldPosition = _parent->_worldPosition + pr * (_parent->_worldScale * _localPosition);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _dirty = false;
}

// ---------------------------------------------------------------- world pose

glm::vec3 Transform::Position() const {
    Refresh();
    return _worldPosition;
}

glm::quat Transform::Rotation() const {
    Refresh();
    return _worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    Refresh();
    return _worldScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (_parent) {
        _parent->Refresh();
        // Undoes Refresh step by step in reverse: subtract the parent's position, unrotate, then
        // divide by its scale. An axis on which the parent's scale is 0 gets local 0.
        _localPosition = SafeDivide(glm::inverse(_parent->_worldRotation) * (p - _parent->_worldPosition),
                                    _parent->_worldScale);
    } else {
        _localPosition = p;
    }
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& q) {
    if (_parent) {
        _parent->Refresh();
        _localRotation = glm::normalize(glm::inverse(_parent->_worldRotation) * q);
    } else {
        _localRotation = glm::normalize(q);
    }
    MarkDirty();
}

// The order of the two calls doesn't matter, since each depends only on the parent's pose and not
// on the other's result.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    Refresh();
    // Scale, then rotation, then translation, the same order as TransformPoint, so both map a
    // local point to the same place.
    return glm::translate(glm::mat4(1.0f), _worldPosition) * glm::mat4_cast(_worldRotation) *
           glm::scale(glm::mat4(1.0f), _worldScale);
}

// ---------------------------------------------------------------- directions

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

// dir needn't be unit length, as LookAt normalises it; a zero dir leaves the rotation unchanged.
void Transform::SetForward(const glm::vec3& dir) {
    LookAt(Position() + dir, kUp);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 d = target - Position();
    const float len = glm::length(d);
    // Written as a negated comparison so that a NaN length also returns early instead of reaching
    // the rotation.
    if (!(len > 1e-6f)) return; // no direction to face
    const glm::vec3 dir = d / len;
    // Looking straight along up leaves the roll undefined: take world +z as up.
    glm::vec3 u = up;
    if (glm::length(glm::cross(dir, u)) < 1e-6f) u = glm::vec3(0.0f, 0.0f, 1.0f);
    // The left-handed look rotation maps +z onto dir, our forward axis.
    SetRotation(glm::quatLookAtLH(dir, u));
}

// ---------------------------------------------------------------- yaw

glm::quat Transform::YawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

// x comes first in atan2 so that the angle is measured from +z towards +x: (1,0,0) gives 90, and
// (-1,0,0) gives -90, wrapped to 270. A vertical or zero direction has no course and yields 0.
float Transform::YawOf(const glm::vec3& direction) {
    if (std::abs(direction.x) < 1e-12f && std::abs(direction.z) < 1e-12f) return 0.0f;
    return Wrap360(glm::degrees(std::atan2(direction.x, direction.z)));
}

glm::vec3 Transform::DirectionOfYaw(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

float Transform::Yaw() const {
    return YawOf(Forward());
}
void Transform::SetYaw(float degrees) {
    SetRotation(YawRotation(degrees));
}
void Transform::SetLocalYaw(float degrees) {
    SetLocalRotation(YawRotation(degrees));
}

// ---------------------------------------------------------------- spaces

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    Refresh();
    return _worldPosition + _worldRotation * (_worldScale * local);
}

// The inverse of TransformPoint, except on an axis whose world scale is 0, where the component
// comes back as 0.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    Refresh();
    return SafeDivide(glm::inverse(_worldRotation) * (world - _worldPosition), _worldScale);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

// ---------------------------------------------------------------- hierarchy

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent) {
        // Both checks run before any link changes, so a throw leaves the hierarchy as it was.
        // IsChildOf counts the transform itself, so parenting to itself is rejected too.
        if (&parent->_owner.GetScene() != &_owner.GetScene())
            throw std::invalid_argument("Transform::SetParent: '" + parent->_owner.Name() +
                                        "' is in another scene");
        if (parent->IsChildOf(*this))
            throw std::invalid_argument("Transform::SetParent: '" + _owner.Name() + "' cannot go under '" +
                                        parent->_owner.Name() + "', which is itself or below it");
    }
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    if (worldPositionStays) {
        // The world pose must be captured while _parent still points at the old parent, because
        // Refresh derives it from there.
        Refresh();
        wp = _worldPosition;
        wr = _worldRotation;
        ws = _worldScale;
    }
    Transform* old = _parent;
    if (old) old->_children.erase(std::find(old->_children.begin(), old->_children.end(), this));
    _parent = parent;
    // The newcomer becomes the last sibling; SetSiblingIndex can move it afterwards.
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            parent->Refresh();
            _localPosition = SafeDivide(glm::inverse(parent->_worldRotation) * (wp - parent->_worldPosition),
                                        parent->_worldScale);
            _localRotation = glm::normalize(glm::inverse(parent->_worldRotation) * wr);
            // World scale 2 under a parent of scale 4 gives local scale 0.5, which Refresh
            // multiplies back to 2.
            _localScale = SafeDivide(ws, parent->_worldScale);
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    _dirty = false; // re-mark the whole subtree under the new parent
    MarkDirty();
    // Called last, so the scene sees the new links in place and receives the old parent
    // separately.
    _owner.GetScene().OnParentChanged(_owner, old);
}

// Follows one name per level and takes the first child that matches, without backtracking: if two
// siblings are named "a", "a/b" searches only the first. A trailing slash is ignored, and an empty
// path returns nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->_children)
            if (c->_owner.Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

// A linear search, among the parent's children or, for a root, in the scene's root list.
std::size_t Transform::SiblingIndex() const {
    if (_parent)
        return static_cast<std::size_t>(
            std::find(_parent->_children.begin(), _parent->_children.end(), this) -
            _parent->_children.begin());
    const auto& roots = _owner.GetScene().Roots();
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &_owner) - roots.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const auto from = std::find(siblings.begin(), siblings.end(), this);
    const auto to = siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size() - 1));
    // Rotating only the span between the two places shifts the others by one. In [A,B,C,D], moving
    // A to 2 gives [B,C,A,D], and moving D to 1 gives [A,D,B,C]. Nothing is marked dirty, as poses
    // don't depend on sibling order.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else if (to < from)
        std::rotate(to, from, from + 1);
}

} // namespace Engine
