#pragma once
/// A physics body: the physics moves its object. Colliders on the object and on its children
/// (down to the next body) are its shape. Angles are in degrees, angular velocity in degrees
/// per second, like everything else the game sees.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode2D.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

class Rigidbody2D : public Component {
public:
    /// The physics' mark on its bodies (see `Component::systemMark`).
    static constexpr uint8_t kSystemMark = 1;
    Rigidbody2D() : Component(kSystemMark) {}
    ~Rigidbody2D() override;

    // ---- motion ----
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// World position of the body (its object's position after each step).
    Vector2 position() const;
    /// World angle of the body, degrees.
    float rotation() const;
    /// Moves the body to `target` during the next physics step, sweeping through what lies
    /// between (a kinematic move); its velocity is left as it was.
    void MovePosition(Vector2 target);

    // ---- pushes ----
    /// Force: acts over the next step only. Impulse: changes the velocity now.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // ---- settings ----
    /// A kinematic body moves only by its velocity: contacts and gravity don't push it.
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear damping: the share of velocity lost per second, roughly.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Mass of the body whatever its shape; the shape only decides how it spreads.
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// Continuous collision against other moving bodies too, not only against still ones: a
    /// fast body never steps through a small one.
    bool isBullet() const { return bullet_; }
    void SetBullet(bool bullet);

    // ---- engine hooks ----
    void OnAttached() override;
    void OnLiveChanged(bool live) override;
    void OnDetaching() override;

private:
    friend class Physics2D;
    friend class Collider2D;

    /// Box2D gives a body the mass of its shape; ours is set by hand, inertia scaled to match.
    void ApplyMass();

    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;  // attached to this body, its object's and its children's
    int listIndex_ = -1;                  // place in the world's list of bodies

    // Settings, kept here so that they read back exactly as set.
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    bool bullet_ = false;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;

    // Keeping the object and the body together.
    uint64_t seenStamp_ = 0;  // the object's world stamp when the two last agreed
    // The stamp of the last pose written back while the object had children: the colliders on
    // them moved with it, and their stamps are this one from then on.
    uint64_t carriedStamp_ = 0;
    int watchedColliders_ = 0;     // colliders of this body on other objects (watched for moves)
    bool strayColliders_ = false;  // one of those may have left from under the body's object
    Vector2 writtenPosition_;      // pose last written to the object
    float writtenAngle_ = 0.0f;    // radians
    bool moving_ = false;          // a MovePosition waits for the next step
    Vector2 moveTarget_;
    Vector2 velocityBeforeMove_;
};

}  // namespace engine
