#pragma once
/// Position, rotation and scale of a scene object, local to its parent, and the tree of
/// parents and children. Rotation is an angle about the axis out of the screen.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Rotation localRotation() const { return localRotation_; }
    void SetLocalRotation(Rotation r) {
        localRotation_ = r;
        Touch();
    }
    Vector2 localScale() const { return localScale_; }
    void SetLocalScale(Vector2 s) {
        localScale_ = s;
        Touch();
    }

    // In the world.
    Vector3 position() const { return parent_ ? ParentedPosition() : localPosition_; }
    void SetPosition(Vector3 p) {
        if (parent_)
            SetParentedPosition(p);
        else
            SetLocalPosition(p);
    }
    Rotation rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
    void SetRotation(Rotation r) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * r : r); }
    /// Product of the scales up the parents.
    Vector2 lossyScale() const { return parent_ ? ParentedScale() : localScale_; }
    /// The object's own y axis in the world, unit length.
    Vector2 up() const;
    /// Turns the object so that its y axis points along `direction`.
    void SetUp(Vector2 direction);
    Vector2 right() const;

    /// A point given in this object's space, in the world; and back.
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    /// A direction given in this object's space, in the world (rotation only).
    Vector2 TransformDirection(Vector2 local) const;

    // The tree.
    Transform* parent() const { return parent_; }
    /// Moves this object under `newParent` (null: to the top). With `worldPositionStays` the
    /// world position and rotation are kept, otherwise the local ones.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    /// First child with this name, searching only the direct children.
    Transform* Find(std::string_view name) const;

    /// Rises every time this transform or any of its parents moves, turns or scales: the
    /// physics compares it with what it last saw to move bodies that code moved.
    uint64_t worldStamp() const {
        uint64_t stamp = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) stamp = stamp > t->stamp_ ? stamp : t->stamp_;
        return stamp;
    }
    /// The newest stamp of any transform: while it stays the same, nothing moved, turned or
    /// scaled anywhere.
    static uint64_t lastStamp() { return lastStamp_; }

private:
    friend class Scene;
    // The same under a parent.
    Vector3 ParentedPosition() const;
    void SetParentedPosition(Vector3 p);
    Vector2 ParentedScale() const;
    void Touch() { stamp_ = ++lastStamp_; }
    // One counter for every transform: a stamp is "newer" than every stamp handed out before
    // it, which lets a child compare its whole chain of parents with one number.
    static inline uint64_t lastStamp_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Rotation localRotation_{};
    Vector2 localScale_{1.0f, 1.0f};
    uint64_t stamp_ = 0;
};

}  // namespace engine
