#pragma once
/// Position, rotation and scale of a scene object, local to its parent, and the tree of
/// parents and children. Rotation is an angle about the axis out of the screen.

#include <cstdint>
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
    void SetLocalPosition(Vector3 p);
    Rotation localRotation() const { return localRotation_; }
    void SetLocalRotation(Rotation r);
    Vector2 localScale() const { return localScale_; }
    void SetLocalScale(Vector2 s);

    // In the world.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Rotation rotation() const;
    void SetRotation(Rotation r);
    /// Product of the scales up the parents.
    Vector2 lossyScale() const;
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
    Transform* Find(const char* name) const;

    /// Rises every time this transform or any of its parents moves, turns or scales: the
    /// physics compares it with what it last saw to move bodies that code moved.
    uint64_t worldStamp() const;

private:
    friend class Scene;
    void Touch();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Rotation localRotation_{};
    Vector2 localScale_{1.0f, 1.0f};
    uint64_t stamp_ = 0;
};

}  // namespace engine
