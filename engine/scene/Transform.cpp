/*
 * Keeps each transform's pose relative to its parent and derives world values by walking the
 * parent chain at each call, so nothing cached can go stale. World setters convert into the
 * parent's space, store the local result and bump the version; moving a parent leaves its
 * descendants' versions alone. Re-parenting keeps three things in step: the child lists, the
 * scene's root list and the scene pointer of each object in the moved subtree.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = q;
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    Touch();
}

// Applies scale, rotation, then translation at each level, from this transform up to the root.
// With scale 2, no rotation and position (1,0,0), the point (3,0,0) becomes (7,0,0) in the
// parent's space.
Vec3 Transform::TransformPoint(const Vec3& p) const {
    Vec3 r = p;
    for (const Transform* t = this; t; t = t->_parent)
        r = t->_localRotation * Vec3::Scale(t->_localScale, r) + t->_localPosition;
    return r;
}

// The object's own rotation and scale don't move its origin, so the walk starts at the parent.
Vec3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

// An axis scaled to zero has no inverse; returning 0 keeps infinities and NaN out of the stored
// pose.
static float SafeDiv(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

// Recursion undoes the topmost ancestor first, then each level reverses TransformPoint: subtract
// the position, unrotate, unscale. In the example there, (7,0,0) becomes (6,0,0), then (3,0,0).
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    Vec3 local = _parent ? _parent->InverseTransformPoint(p) : p;
    Vec3 v = _localRotation.Inverse() * (local - _localPosition);
    return {SafeDiv(v.x, _localScale.x), SafeDiv(v.y, _localScale.y), SafeDiv(v.z, _localScale.z)};
}

void Transform::SetPosition(const Vec3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Touch();
}

Quat Transform::Rotation() const {
    Quat r = _localRotation;
    for (const Transform* t = _parent; t; t = t->_parent)
        r = t->_localRotation * r;
    return r;
}

void Transform::SetRotation(const Quat& q) {
    // Normalizing keeps rounding errors from the quaternion products out of the stored rotation; a
    // root stores q as given.
    _localRotation = _parent ? (_parent->Rotation().Inverse() * q).Normalized() : q;
    Touch();
}

// Both conversions read only the parent's pose, so neither call affects the other. The version
// rises by two.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent)
        s = Vec3::Scale(s, t->_localScale);
    return s;
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 m = Mat4::TRS(_localPosition, _localRotation, _localScale);
    // Each parent's matrix goes on the left, so the child's transform is applied first.
    for (const Transform* t = _parent; t; t = t->_parent)
        m = Mat4::TRS(t->_localPosition, t->_localRotation, t->_localScale) * m;
    return m;
}

void Transform::Translate(const Vec3& delta, bool relativeToSelf) {
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    Quat q = Quat::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    // IsChildOf also counts the transform itself. Either case would close a loop in which the
    // parent walks never end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent refused: '" + Name() + "' cannot become a child of itself or its descendant");
        return;
    }
    SceneObject& self = GetSceneObject();
    // Read before relinking, because these walk the old parent chain.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    if (_parent) {
        std::erase(_parent->_children, this);
    } else if (self._scene) {
        // A root is held in its scene's root list rather than in a child list, so it has to leave
        // that one.
        self._scene->RemoveRoot(self);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        Scene* s = parent->GetSceneObject()._scene;
        if (s != self._scene) {
            // Descendants carry their own scene pointer, so the whole subtree is walked, with an
            // explicit stack instead of recursion.
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->GetSceneObject()._scene = s;
                stack.insert(stack.end(), t->_children.begin(), t->_children.end());
            }
        }
    } else if (self._scene) {
        self._scene->AddRoot(self);
    }

    // Without keepWorld the local values stay and the world pose follows the new parent.
    if (keepWorld) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = parent ? (parent->Rotation().Inverse() * worldRot).Normalized() : worldRot;
        // World scale 6 under a parent scale of 2 is stored as 3.
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        _localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    }
    Touch();
    // Runs last, once links and scene pointers are final.
    if (self._engine) self._engine->RefreshHierarchy(self);
}

int Transform::GetSiblingIndex() const {
    const SceneObject& self = GetSceneObject();
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    return self._scene ? self._scene->RootIndexOf(self) : 0;
}

// The index counts positions after the removal: moving A to 1 in [A,B,C] gives [B,A,C].
// Out-of-range indices go to the nearest end, and an item not in the list changes nothing.
static void MoveTo(std::vector<Transform*>& list, Transform* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = GetSceneObject();
    if (_parent)
        MoveTo(_parent->_children, this, index);
    else if (self._scene)
        self._scene->MoveRoot(self, index);
}

void Transform::SetAsLastSibling() {
    // Larger than any real child count; MoveTo clamps it to the end.
    SetSiblingIndex(1 << 30);
}

// Each part is matched against direct children only, and the first match is final: with two
// children named "Arm", the second is never searched. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace engine
