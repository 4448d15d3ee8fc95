#pragma once
/// Position, rotation and scale of a scene object, local to its parent, and the tree of
/// parents and children. Rotation is an angle about the axis out of the screen.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

/// What one scene's transforms share: the counter their stamps come from and the list of
/// those touched since the physics last looked. Each scene keeps its own, so engines on two
/// threads never meet here.
struct TransformTracking {
    /// The newest stamp handed out: while it stays the same, nothing of the scene moved,
    /// turned or scaled. A stamp is "newer" than every stamp handed out before it, which lets
    /// a child compare its whole chain of parents with one number.
    uint64_t lastStamp = 0;
    /// Transforms with bodies or colliders on or under them touched since the last take
    /// (null where one was destroyed since its touch).
    std::vector<Transform*> touched;

    bool anyTouched() const { return !touched.empty(); }
    /// Moves the listed transforms to `out` (in no set order) and empties the list.
    void TakeTouched(std::vector<Transform*>& out);
};

class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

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
    /// What this transform's scene shares among its transforms.
    TransformTracking& tracking() const { return *tracking_; }

    // ---- for the physics, which keeps bodies and colliders where their objects are ----
    // Each transform with bodies or colliders on or under it that moves, turns, scales or
    // changes parent goes on a list once, at its first touch since the physics last took the
    // list: the physics then looks only under what is on it rather than at every body and
    // collider. (What comes under a transform later starts out where it is.)
    /// Puts it on the list without a move: something under it needs a look all the same.
    void MarkTouched() {
        if (touchIndex_ == kUntouched) List();
    }
    /// Moves and turns it (either may be null), as SetPosition and SetRotation do.
    void Move(const Vector3* position, const Rotation* rotation) {
        if (position) SetPosition(*position);
        if (rotation) SetRotation(*rotation);
    }
    /// The same as `Move`, for the physics writing back where a body went: unless it is on the
    /// list already, the move does not go on it, as the physics has caught up with it.
    void FollowBody(const Vector3* position, const Rotation* rotation) {
        if (touchIndex_ != kUntouched) return Move(position, rotation);
        touchIndex_ = kFollowing;  // a touch now finds it "listed"
        Move(position, rotation);
        touchIndex_ = kUntouched;
    }

    /// Bodies and colliders the physics keeps in step with this transform or one below it.
    uint32_t trackedBelow() const { return trackedBelow_; }
    /// Counts `delta` more of them on this transform, and so under each of its parents.
    void AddTracked(int delta);

private:
    friend class Scene;
    friend struct TransformTracking;
    // The same under a parent.
    Vector3 ParentedPosition() const;
    void SetParentedPosition(Vector3 p);
    Vector2 ParentedScale() const;
    void Touch() {
        stamp_ = ++tracking_->lastStamp;
        if (touchIndex_ == kUntouched && trackedBelow_ != 0) List();
    }
    void List();
    static constexpr uint32_t kUntouched = ~0u;
    static constexpr uint32_t kFollowing = ~0u - 1;  // only while `FollowBody` writes

    // What a move and its touch read and write comes first, close together.
    GameObject* owner_;
    TransformTracking* tracking_;  // the scene's
    Transform* parent_ = nullptr;
    Vector3 localPosition_{};
    Rotation localRotation_{};
    uint64_t stamp_ = 0;
    uint32_t touchIndex_ = kUntouched;  // place on the touched list
    uint32_t trackedBelow_ = 0;
    Vector2 localScale_{1.0f, 1.0f};
    std::vector<Transform*> children_;
};

}  // namespace engine
