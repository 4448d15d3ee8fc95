#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/physics/ContactReports.h"
#include "platform/physics/Physics2D.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // Normally gone at removal already; this covers a body that goes with its scene.
    if (physics_) physics_->RemoveBody(*this, ContactEnd::Silent);
}

// ---- motion ----

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().rotation().angle();
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!physics_ || !body_) return;
    moveTarget_ = target;
    physics_->QueueMove(*this);
}

// ---- pushes ----

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

// ---- settings ----

void Rigidbody2D::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!body_) return;
    {
        // Box2D drops the body's contacts on a type change; those that still touch come back
        // in the next step, and only those that don't are reported as ended.
        ContactReports::Scope scope(physics_->reports(), ContactEnd::Suspend);
        body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
        // Standing still in place makes Box2D look for the new contacts at the start of the
        // next step rather than at its end, so the suspended ones can come back in time.
        body_->SetTransform(body_->GetPosition(), body_->GetAngle());
    }
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    ApplyMass();
}

void Rigidbody2D::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

// ---- engine hooks ----

void Rigidbody2D::OnAttached() {
    physics_ = &engine().physics();
    physics_->AddBody(*this);
}

void Rigidbody2D::OnLiveChanged(bool live) {
    // Switching a body off ends its contacts (reported after the next step); its colliders
    // hear of the change themselves.
    if (body_) body_->SetEnabled(live);
}

void Rigidbody2D::OnDetaching() {
    if (physics_) physics_->RemoveBody(*this, ContactEnd::ReportNow);
    physics_ = nullptr;
}

// ---- private ----

void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);  // inertia about the body's origin
    const float mass = std::max(mass_, 1e-4f);
    const float centreTerm = b2Dot(data.center, data.center);
    if (data.mass > 0.0f) {
        const float aboutCentre = data.I - data.mass * centreTerm;
        data.I = aboutCentre * (mass / data.mass) + mass * centreTerm;
    } else {
        // No shape yet: a small disc, so that a torque still turns it sensibly.
        data.center.SetZero();
        data.I = 0.5f * mass * 0.25f;
    }
    data.mass = mass;
    body_->SetMassData(&data);
}

}  // namespace engine
