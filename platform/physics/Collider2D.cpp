/*
 * Holds what the collider shapes share: settings, registration with the physics world and
 * geometric queries. Setters that alter the shape store the value and mark the collider dirty,
 * leaving the fixtures to be rebuilt later. bounds and OverlapPoint work from the transform and
 * DescribeShape instead of the fixtures, so they follow a changed setting or a moved object at
 * once.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ContactReports.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"

namespace engine {

Collider2D::~Collider2D() {
    // Normally gone at removal already; this covers a collider that goes with its scene.
    if (physics_) physics_->RemoveCollider(*this, ContactEnd::Silent);
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (!physics_ || !built_) return;
    // A trigger and a solid shape meet others differently: the old contacts really end.
    physics_->Unbuild(*this, ContactEnd::Report);
    physics_->MarkDirty(*this);
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
    material_ = material;
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
        // Contacts mix the two surfaces when they begin; those under way mix again.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* contact = e->contact;
            // The list belongs to the body, so it also holds contacts of the body's other
            // fixtures.
            if (contact->GetFixtureA() != f && contact->GetFixtureB() != f) continue;
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // While fixtures exist the body they were built for is the answer; otherwise the parents are
    // searched on each call.
    if (built_) return body_;
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

Bounds2D Collider2D::bounds() const {
    const Transform& t = transform();
    const uint64_t stamp = t.worldStamp();
    // A move changes the stamp and a shape setter clears boundsValid_, so either makes the box be
    // computed anew.
    if (boundsValid_ && stamp == boundsStamp_) return cachedBounds_;
    cachedBounds_ = ComputeBounds();
    boundsStamp_ = stamp;
    boundsValid_ = true;
    return cachedBounds_;
}

Bounds2D Collider2D::ComputeBounds() const {
    const Transform& t = transform();
    ShapeBuilder shapes;
    shapes.BeginBounds(offset_, t.lossyScale(), t.rotation(), t.position().xy());
    DescribeShape(shapes);
    if (!shapes.hasBounds()) return {t.position().xy(), {}};
    const Vector2 lo = shapes.boundsMin(), hi = shapes.boundsMax();
    // Corners (1, 2) and (4, 6) give centre (2.5, 4) and size (3, 4).
    return {(lo + hi) * 0.5f, hi - lo};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    const Transform& t = transform();
    ShapeBuilder shapes;
    shapes.Begin(offset_, t.lossyScale(), t.rotation(), t.position().xy());
    DescribeShape(shapes);
    // The builder has already been given offset, scale, rotation and position, so the point is
    // tested with no further transform. Box2D's edge shapes contain no point.
    const b2Transform identity(b2Vec2_zero, b2Rot(0.0f));
    return std::any_of(shapes.shapes().begin(), shapes.shapes().end(), [&](const ShapeBuilder::Shape& s) {
        return s.get().TestPoint(identity, {point.x, point.y});
    });
}

void Collider2D::OnAttached() {
    physics_ = &engine().physics();
    physics_->AddCollider(*this);
}

void Collider2D::OnLiveChanged(bool live) {
    if (!physics_) return;
    if (live) {
        physics_->MarkDirty(*this);
    } else {
        physics_->Unbuild(*this, ContactEnd::Report);
    }
}

void Collider2D::OnDetaching() {
    if (physics_) physics_->RemoveCollider(*this, ContactEnd::ReportNow);
    // Cleared so that the destructor does not remove the collider a second time.
    physics_ = nullptr;
}

void Collider2D::ShapeChanged() {
    boundsValid_ = false;
    // A collider that is not live waits: OnLiveChanged marks it when it comes on.
    if (physics_ && live()) physics_->MarkDirty(*this);
}

}  // namespace engine
