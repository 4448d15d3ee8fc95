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
    if (built_) return body_;
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

Bounds2D Collider2D::bounds() const {
    const Transform& t = transform();
    ShapeBuilder shapes;
    shapes.Begin(offset_, t.lossyScale(), t.rotation(), t.position().xy());
    DescribeShape(shapes);
    if (shapes.shapes().empty()) return {t.position().xy(), {}};
    b2AABB box;
    box.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    box.upperBound = -box.lowerBound;
    for (const ShapeBuilder::Shape& s : shapes.shapes()) {
        b2AABB one;
        s.get().ComputeAABB(&one, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
        // Box2D pads polygons and edges with a thin skin; the bounds are of the shape itself.
        if (s.type != b2Shape::e_circle) {
            const b2Vec2 skin(s.get().m_radius, s.get().m_radius);
            one.lowerBound += skin;
            one.upperBound -= skin;
        }
        box.Combine(one);
    }
    const b2Vec2 centre = box.GetCenter();
    const b2Vec2 size = box.upperBound - box.lowerBound;
    return {{centre.x, centre.y}, {size.x, size.y}};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    const Transform& t = transform();
    ShapeBuilder shapes;
    shapes.Begin(offset_, t.lossyScale(), t.rotation(), t.position().xy());
    DescribeShape(shapes);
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
    physics_ = nullptr;
}

void Collider2D::ShapeChanged() {
    if (physics_ && live()) physics_->MarkDirty(*this);
}

}  // namespace engine
