#pragma once
/// Base of the colliders: the shape of a body, or on its own a static shape that follows its
/// object. A collider joins the nearest `Rigidbody2D` on its object or up its parents; with
/// none it is static, and moves when code moves its object. Its size follows the object's
/// scale. A disabled collider, or one on an inactive object, touches nothing, and its contacts
/// end with exit reports.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds2D.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Behaviour;
class GameObject;
class Physics2D;
class Rigidbody2D;
class ShapeBuilder;

class Collider2D : public Component {
public:
    /// The physics' mark on its colliders of every shape (see `Component::systemMark`).
    static constexpr uint8_t kSystemMark = 2;
    ~Collider2D() override;

    /// A trigger touches nothing; it reports overlaps instead of contacts.
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    const PhysicsMaterial2D& material() const { return material_; }
    void SetMaterial(PhysicsMaterial2D material);
    /// Centre of the shape in the object's space (before scale).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    /// The body this collider belongs to: the nearest up its parents, or null when static.
    Rigidbody2D* attachedRigidbody() const;
    /// Box around the shape in world space.
    Bounds2D bounds() const;
    /// True if `point` (world) lies inside the shape.
    bool OverlapPoint(Vector2 point) const;

    // ---- engine hooks ----
    void OnAttached() override;
    void OnLiveChanged(bool live) override;
    void OnDetaching() override;

protected:
    Collider2D() : Component(kSystemMark) {}
    /// Describes the shape in the object's space, before offset and scale.
    virtual void DescribeShape(ShapeBuilder& out) const = 0;
    /// For subclasses' setters: the shape must be built again before the next step.
    void ShapeChanged();

private:
    friend class Physics2D;
    friend class ContactReports;
    friend class Rigidbody2D;

    bool live() const { return isActiveAndEnabled(); }
    Bounds2D ComputeBounds() const;

    // Settings.
    bool trigger_ = false;
    PhysicsMaterial2D material_;
    Vector2 offset_;

    // Placement in the world.
    Physics2D* physics_ = nullptr;
    uint32_t id_ = 0;                   // unique for the engine's life; 0 = not registered
    uint32_t slot_ = 0;                 // place in the world's table of colliders
    Rigidbody2D* body_ = nullptr;       // attached body, if any
    b2Body* ownBody_ = nullptr;         // the static body of a collider with none
    std::vector<b2Fixture*> fixtures_;  // usually one; edges and concave shapes take several
    bool built_ = false;                // fixtures made for the current settings
    bool dirty_ = false;                // waiting in the world's list to be built
    int watchIndex_ = -1;               // place in the world's list of colliders it watches move
    uint64_t seenStamp_ = 0;            // the object's world stamp when the shape last matched
    uint64_t seenAt_ = 0;               // the newest stamp anywhere when that was taken
    // Where the shape sat in its body when it was built, to notice moves of the object.
    Vector2 placedAt_;
    Rotation placedTurn_;
    Vector2 placedScale_{1.0f, 1.0f};
    int pairCount_ = 0;  // contact records naming this collider
    // Behaviours that hear this collider's reports: on its object, then on its body's. Objects
    // only ever gain components, so their counts tell when the list is out of date.
    std::vector<Behaviour*> listeners_;
    const GameObject* listenedBody_ = nullptr;
    // The last bounds asked for, kept until the shape or the object's place changes: the
    // bot and the game ask for bounds of many colliders every frame.
    mutable Bounds2D cachedBounds_;
    mutable uint64_t boundsStamp_ = 0;
    mutable bool boundsValid_ = false;
    size_t listenedOwnCount_ = 0;
    size_t listenedBodyCount_ = 0;
    bool listenersKnown_ = false;
};

}  // namespace engine
