/*
 * Works out where objects stand in the world on demand: only local values are stored, and each
 * world getter climbs the parents, so a deep tree costs more per call. World setters turn their
 * value into the parent's space and end in the local setters, whose touch stamps the transform and
 * may put it on the scene's list. Changing parent also moves the tracked counts, which decide
 * whether a touch is listed.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

Transform::Transform(GameObject& owner) : owner_(&owner), tracking_(&owner.scene().transformTracking()) {}

Transform::~Transform() {
    // Gone before the physics took the list: nothing there may point at it.
    if (touchIndex_ != kUntouched) tracking_->touched[touchIndex_] = nullptr;
}

Vector3 Transform::ParentedPosition() const {
    const Vector2 p = parent_->TransformPoint(localPosition_.xy());
    return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void Transform::SetParentedPosition(Vector3 p) {
    const Vector2 local = parent_->InverseTransformPoint(p.xy());
    SetLocalPosition({local.x, local.y, p.z - parent_->position().z});
}

Vector2 Transform::ParentedScale() const {
    const Vector2 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y};
}

Vector2 Transform::up() const { return rotation().Rotate({0.0f, 1.0f}); }
Vector2 Transform::right() const { return rotation().Rotate({1.0f, 0.0f}); }

void Transform::SetUp(Vector2 direction) {
    if (direction.sqrMagnitude() < 1e-12f) return;
    // atan2 measures from the x axis while the turn starts from the y axis, hence 90 less: (0, 1)
    // gives 0 degrees, (1, 0) gives -90.
    const float degrees = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg - 90.0f;
    SetRotation(Rotation::Euler(degrees));
}

Vector2 Transform::TransformPoint(Vector2 local) const {
    const Vector2 s = lossyScale();
    return position().xy() + rotation().Rotate({local.x * s.x, local.y * s.y});
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    const Vector2 s = lossyScale();
    const Vector2 v = rotation().Inverse().Rotate(world - position().xy());
    // An axis scaled to zero has no way back, so it yields 0 rather than a division by zero.
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f};
}

Vector2 Transform::TransformDirection(Vector2 local) const { return rotation().Rotate(local); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (const Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a loop
    // Read before the parent changes, as both are worked out through the old one.
    const Vector3 worldPos = position();
    const Rotation worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // What the physics tracks here leaves the old parents' counts for the new ones'.
        parent_->AddTracked(-static_cast<int>(trackedBelow_));
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->AddTracked(static_cast<int>(trackedBelow_));
    }
    // The setters now convert through the new parent. Scale is not corrected, so the world scale
    // may change.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Needed when the local values stay as they were, since no setter has then stamped the change.
    Touch();
    owner_->RefreshActive();
}

void Transform::List() {
    std::vector<Transform*>& list = tracking_->touched;
    // The index is taken before the push, so it names the slot the destructor must null.
    touchIndex_ = static_cast<uint32_t>(list.size());
    list.push_back(this);
}

void TransformTracking::TakeTouched(std::vector<Transform*>& out) {
    for (Transform* t : touched) {
        if (!t) continue;  // destroyed since its touch
        // Without this reset the next touch would take the transform for listed and leave it out.
        t->touchIndex_ = Transform::kUntouched;
        out.push_back(t);
    }
    touched.clear();
}

void Transform::AddTracked(int delta) {
    // A negative delta works through unsigned wrap-around: 5 plus the cast of -3 comes to 2.
    for (Transform* t = this; t; t = t->parent_) t->trackedBelow_ += static_cast<uint32_t>(delta);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->gameObject().name == name) return child;
    return nullptr;
}

}  // namespace engine
