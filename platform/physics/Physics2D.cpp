#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ContactReports.h"
#include "platform/physics/ShapeBuilder.h"

namespace engine {
namespace {

// Bounces slower than this are dead in Box2D. Box2D's own 1 m/s would let a ball with
// bounciness 1 come to rest on a slow approach; ours keeps it bouncing.
constexpr float kRestitutionThreshold = 0.01f;
// How far an unlimited ray reaches. The field is a dozen units; this is plenty and keeps
// float fractions along the ray meaningful.
constexpr float kFarReach = 1.0e4f;
// Longest MovePosition that is swept through the step rather than jumped.
constexpr float kMaxSweep = 0.9f * b2_maxTranslation;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
float AngleOf(const Transform& t) { return t.rotation().angle() * Mathf::Deg2Rad; }
bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
bool Near(Vector2 a, Vector2 b, float tolerance) { return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance); }
/// Whether `object` sits under `top`, down any number of parents.
bool IsBelow(const Transform& object, const Transform& top) {
    for (const Transform* t = object.parent(); t; t = t->parent())
        if (t == &top) return true;
    return false;
}

/// Where a collider's shape sits in its body: the object's pose relative to the body's object.
struct Placement {
    Vector2 at;
    Rotation turn;
};
Placement PlacementIn(const Transform& object, const Transform* bodyObject) {
    if (!bodyObject || bodyObject == &object) return {};
    const Rotation inverse = bodyObject->rotation().Inverse();
    return {inverse.Rotate(object.position().xy() - bodyObject->position().xy()), inverse * object.rotation()};
}

}  // namespace

Physics2D::Physics2D(Engine& engine)
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      reports_(std::make_unique<ContactReports>(*this)),
      builder_(std::make_unique<ShapeBuilder>()),
      scene_(engine.scene()) {
    world_->SetContactListener(reports_.get());
    world_->SetContactFilter(reports_.get());
    // Nothing in play rests for long, and a sleeping body would miss a static block moved onto
    // it by code, so bodies stay awake.
    world_->SetAllowSleeping(false);
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
}

Physics2D::~Physics2D() {
    // The engine removes the scene first; anything left goes quietly with the world.
    ContactReports::Scope quiet(*reports_, ContactEnd::Silent);
    world_.reset();
}

Vector2 Physics2D::gravity() const { return FromB2(world_->GetGravity()); }
void Physics2D::SetGravity(Vector2 gravity) { world_->SetGravity(ToB2(gravity)); }

// ---- the fixed step ----

void Physics2D::Step(float dt) {
    if (!(dt > 0.0f)) return;
    SyncMovedObjects();
    BuildPending();
    StartMoves(dt);
    reports_->BeginStep();
    world_->Step(dt, velocityIterations, positionIterations);
    FinishMoves();
    WriteBack();
    reports_->FinishStep();
}

void Physics2D::DeliverReports() { reports_->Deliver(); }

// ---- queries ----

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    SyncMovedObjects();
    BuildPending();
    RaycastHit2D hit;
    const float length = direction.magnitude();
    if (!(length > 1e-12f) || !(distance >= 0.0f)) return hit;
    const Vector2 dir = direction / length;
    // 1. Starting inside a collider is a hit right there.
    if (Collider2D* inside = ColliderAt(origin, layerMask)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    // 2. The nearest fixture along the ray.
    struct Nearest : b2RayCastCallback {
        uint32_t mask;
        b2Fixture* fixture = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            const auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
            if (!c || !(mask & LayerBit(c->gameObject().layer))) return -1.0f;
            fixture = f;
            point = p;
            normal = n;
            fraction = fr;
            return fr;
        }
    } nearest;
    nearest.mask = static_cast<uint32_t>(layerMask);
    const float reach = std::min(distance, kFarReach);
    const b2Vec2 from = ToB2(origin);
    world_->RayCast(&nearest, from, ToB2(origin + dir * reach));
    if (!nearest.fixture) return hit;
    hit.collider = reinterpret_cast<Collider2D*>(nearest.fixture->GetUserData().pointer);
    hit.point = FromB2(nearest.point);
    hit.normal = FromB2(nearest.normal);
    hit.distance = nearest.fraction * reach;
    // 3. A long ray leaves little precision in its fraction: measure again over a short one.
    if (reach > 16.0f) {
        const float shortReach = hit.distance + 1.0f;
        b2RayCastInput input{from, ToB2(origin + dir * shortReach), 1.0f};
        b2RayCastOutput output;
        if (nearest.fixture->RayCast(&output, input, 0)) {
            hit.distance = output.fraction * shortReach;
            hit.point = origin + dir * hit.distance;
            hit.normal = FromB2(output.normal);
        }
    }
    return hit;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 centre, float radius, int layerMask) {
    SyncMovedObjects();
    BuildPending();
    std::vector<Collider2D*> found;
    if (!(radius >= 0.0f)) return found;
    struct Candidates : b2QueryCallback {
        std::vector<b2Fixture*> fixtures;
        bool ReportFixture(b2Fixture* f) override {
            fixtures.push_back(f);
            return true;
        }
    } candidates;
    b2AABB box;
    box.lowerBound = ToB2(centre - Vector2{radius, radius});
    box.upperBound = ToB2(centre + Vector2{radius, radius});
    world_->QueryAABB(&candidates, box);
    const b2Transform at(ToB2(centre), b2Rot(0.0f));
    for (b2Fixture* f : candidates.fixtures) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c || !(static_cast<uint32_t>(layerMask) & LayerBit(c->gameObject().layer))) continue;
        // Polygons and edges carry Box2D's thin skin; the query circle gives it back so that
        // the test is against the shape as drawn.
        const b2Shape* shape = f->GetShape();
        const float skin = shape->GetType() == b2Shape::e_circle ? 0.0f : shape->m_radius;
        b2CircleShape circle;
        circle.m_radius = std::max(0.0f, radius - skin);
        if (b2TestOverlap(&circle, 0, shape, 0, at, f->GetBody()->GetTransform())) found.push_back(c);
    }
    std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) { return a->id_ < b->id_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

Collider2D* Physics2D::ColliderAt(Vector2 point, int layerMask) {
    struct Containing : b2QueryCallback {
        b2Vec2 point;
        uint32_t mask;
        Collider2D* best = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (!c || !(mask & LayerBit(c->gameObject().layer))) return true;
            // Of several, the oldest, so that the answer doesn't depend on the tree's shape.
            if (f->TestPoint(point) && (!best || c->id_ < best->id_)) best = c;
            return true;
        }
    } containing;
    containing.point = ToB2(point);
    containing.mask = static_cast<uint32_t>(layerMask);
    b2AABB box;
    box.lowerBound = containing.point;
    box.upperBound = containing.point;
    world_->QueryAABB(&containing, box);
    return containing.best;
}

// ---- layers ----

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        layerMasks_[a] &= ~LayerBit(b);
        layerMasks_[b] &= ~LayerBit(a);
    } else {
        layerMasks_[a] |= LayerBit(b);
        layerMasks_[b] |= LayerBit(a);
    }
    // Contacts already made are checked again in the next step, and pairs kept apart so far
    // get their chance to meet.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !LayersMeet(a, b);
}

int Physics2D::bodyCount() const { return static_cast<int>(bodies_.size()); }
size_t Physics2D::touchingPairs() const { return reports_->touchingPairs(); }

// ---- bodies ----

void Physics2D::AddBody(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    b2BodyDef def;
    def.type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(t.position().xy());
    def.angle = AngleOf(t);
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.bullet = rb.bullet_;
    def.enabled = rb.isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    rb.transform().AddTracked(1);
    rb.seenStamp_ = t.worldStamp();
    rb.writtenPosition_ = FromB2(def.position);
    rb.writtenAngle_ = def.angle;
    rb.ApplyMass();
    // Colliders already on the object or below it belong to this body from now on.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->live()) MarkDirty(*c);
}

void Physics2D::RemoveBody(Rigidbody2D& rb, ContactEnd how) {
    if (!rb.body_) return;
    // The colliders go first, so that their contacts end as `how` says.
    while (!rb.colliders_.empty()) Unbuild(*rb.colliders_.back(), how);
    if (rb.moving_) moves_.erase(std::remove(moves_.begin(), moves_.end(), &rb), moves_.end());
    rb.moving_ = false;
    {
        ContactReports::Scope scope(*reports_, how);
        world_->DestroyBody(rb.body_);
    }
    rb.body_ = nullptr;
    const size_t index = static_cast<size_t>(rb.listIndex_);
    bodies_[index] = bodies_.back();
    bodies_[index]->listIndex_ = static_cast<int>(index);
    bodies_.pop_back();
    rb.listIndex_ = -1;
    if (how != ContactEnd::Silent) rb.transform().AddTracked(-1);
    if (how == ContactEnd::ReportNow) reports_->DeliverNow();
}

void Physics2D::QueueMove(Rigidbody2D& rb) {
    if (!rb.moving_) moves_.push_back(&rb);
    rb.moving_ = true;
}

// ---- colliders ----

void Physics2D::AddCollider(Collider2D& c) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        colliders_[slot] = &c;
    } else {
        slot = static_cast<uint32_t>(colliders_.size());
        colliders_.push_back(&c);
    }
    c.slot_ = slot;
    c.id_ = nextId_++;
    if (c.live()) MarkDirty(c);
}

void Physics2D::RemoveCollider(Collider2D& c, ContactEnd how) {
    if (c.id_ == 0) return;
    Unbuild(c, how);
    if (c.dirty_) dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &c), dirty_.end());
    c.dirty_ = false;
    colliders_[c.slot_] = nullptr;
    freeSlots_.push_back(c.slot_);
    c.id_ = 0;
}

void Physics2D::MarkDirty(Collider2D& c) {
    if (c.dirty_ || c.id_ == 0) return;
    c.dirty_ = true;
    dirty_.push_back(&c);
}

void Physics2D::Unbuild(Collider2D& c, ContactEnd how) {
    {
        ContactReports::Scope scope(*reports_, how);
        DestroyFixtures(c);
        reports_->EndRecordsOf(c, how);
    }
    Rigidbody2D* body = c.body_;
    AttachTo(c, nullptr);
    if (body) body->ApplyMass();
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    SetWatched(c, false, how != ContactEnd::Silent);
    if (how == ContactEnd::ReportNow) reports_->DeliverNow();
}

Collider2D* Physics2D::Resolve(uint32_t slot, uint32_t id) const {
    if (slot >= colliders_.size()) return nullptr;
    Collider2D* c = colliders_[slot];
    return c && c->id_ == id ? c : nullptr;
}

// ---- the step, in order ----

void Physics2D::SyncMovedObjects() {
    // Nothing moved anywhere since the bodies and their objects last agreed: nothing to do.
    TransformTracking& tracking = scene_.transformTracking();
    if (!tracking.anyTouched()) return;
    tracking.TakeTouched(touched_);
    if (touched_.empty()) return;
    SyncMovedBodies();
}

void Physics2D::GatherTracked(Transform& top) {
    if (top.trackedBelow() == 0) return;
    walk_.push_back(&top);
    while (!walk_.empty()) {
        Transform& t = *walk_.back();
        walk_.pop_back();
        uint32_t below = 0;
        for (Transform* child : t.children())
            if (child->trackedBelow() > 0) {
                below += child->trackedBelow();
                walk_.push_back(child);
            }
        if (below == t.trackedBelow()) continue;  // nothing on this object itself
        // Told apart by their marks: a moved object may carry a dozen other components (sprites,
        // sounds, behaviours), and a cast for each cost more than everything else here.
        for (const auto& component : t.gameObject().components()) {
            if (component->systemMark() == Rigidbody2D::kSystemMark) {
                auto* rb = static_cast<Rigidbody2D*>(component.get());
                if (rb->listIndex_ >= 0) bodiesToSync_.push_back(rb);
            } else if (component->systemMark() == Collider2D::kSystemMark) {
                auto* c = static_cast<Collider2D*>(component.get());
                if (c->watchIndex_ >= 0) collidersToSync_.push_back(c);
            }
        }
    }
}

uint64_t Physics2D::SeenStampOf(const Collider2D& c) {
    return c.body_ && c.body_->carriedStamp_ > c.seenAt_ ? c.body_->carriedStamp_ : c.seenStamp_;
}

void Physics2D::SyncMovedBodies() {
    // Only what is on or under a touched transform can have moved; it is looked at in the
    // order of the lists, bodies first, as Box2D hears of the moves in that order.
    for (Transform* t : touched_) GatherTracked(*t);
    touched_.clear();
    std::sort(bodiesToSync_.begin(), bodiesToSync_.end(),
              [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->listIndex_ < b->listIndex_; });
    bodiesToSync_.erase(std::unique(bodiesToSync_.begin(), bodiesToSync_.end()), bodiesToSync_.end());
    std::sort(collidersToSync_.begin(), collidersToSync_.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->watchIndex_ < b->watchIndex_; });
    collidersToSync_.erase(std::unique(collidersToSync_.begin(), collidersToSync_.end()), collidersToSync_.end());
    // 1. Bodies whose objects code moved since the last step jump there.
    for (Rigidbody2D* rb : bodiesToSync_) {
        const Transform& t = rb->transform();
        const uint64_t stamp = t.worldStamp();
        if (stamp == rb->seenStamp_) continue;
        rb->seenStamp_ = stamp;
        const Vector2 position = t.position().xy();
        const float angle = AngleOf(t);
        if (position != rb->writtenPosition_ || angle != rb->writtenAngle_) {
            rb->body_->SetTransform(ToB2(position), angle);
            rb->writtenPosition_ = position;
            rb->writtenAngle_ = angle;
        }
        // A rescaled object resizes the shapes on it.
        for (Collider2D* c : rb->colliders_)
            if (&c->transform() == &t && c->built_ && !Near(c->placedScale_, t.lossyScale(), 1e-6f)) MarkDirty(*c);
    }
    bodiesToSync_.clear();
    // 2. Static colliders follow their objects; colliders on a body's children follow theirs
    //    within the body.
    for (Collider2D* c : collidersToSync_) {
        const Transform& t = c->transform();
        const uint64_t stamp = t.worldStamp();
        if (stamp == SeenStampOf(*c)) continue;
        c->seenStamp_ = stamp;
        c->seenAt_ = scene_.transformTracking().lastStamp;
        if (c->ownBody_) {
            const b2Vec2 position = ToB2(t.position().xy());
            const float angle = AngleOf(t);
            const b2Transform& now = c->ownBody_->GetTransform();
            if (position.x != now.p.x || position.y != now.p.y || angle != c->ownBody_->GetAngle())
                c->ownBody_->SetTransform(position, angle);
        }
        // Moved out from under its body and not (yet) rebuilt: the body's write-back keeps an
        // eye on it, as its own moves no longer carry this one.
        if (c->body_ && !IsBelow(t, c->body_->transform())) c->body_->strayColliders_ = true;
        if (c->built_ && PlacementChanged(*c)) MarkDirty(*c);
    }
    collidersToSync_.clear();
}

bool Physics2D::PlacementChanged(const Collider2D& c) const {
    const Transform& t = c.transform();
    if (!Near(c.placedScale_, t.lossyScale(), 1e-6f)) return true;
    if (!c.body_) return false;
    const Placement now = PlacementIn(t, &c.body_->transform());
    return !Near(now.at, c.placedAt_, 1e-5f) || !Near(now.turn.z(), c.placedTurn_.z(), 1e-6f) ||
           !Near(now.turn.w(), c.placedTurn_.w(), 1e-6f);
}

void Physics2D::BuildPending() {
    // By index: nothing here runs game code, but keep it safe against growth anyway.
    for (size_t i = 0; i < dirty_.size(); ++i) Build(*dirty_[i]);
    dirty_.clear();
}

void Physics2D::Build(Collider2D& c) {
    c.dirty_ = false;
    if (c.id_ == 0 || !c.live()) return;
    Rigidbody2D* rb = c.gameObject().GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->body_) return;  // the body is leaving the scene; so is this collider
    // 1. The old shape goes. Contacts it had are only held: the new shape most likely still
    //    touches the same colliders, and then nothing is reported.
    if (!c.fixtures_.empty()) {
        ContactReports::Scope scope(*reports_, ContactEnd::Suspend);
        DestroyFixtures(c);
    }
    // 2. The body: the nearest up the parents, or a static one of the collider's own.
    AttachTo(c, rb);
    const Transform& t = c.transform();
    b2Body* target;
    if (rb) {
        target = rb->body_;
    } else {
        if (!c.ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(t.position().xy());
            def.angle = AngleOf(t);
            c.ownBody_ = world_->CreateBody(&def);
        }
        target = c.ownBody_;
    }
    // 3. The shape, placed where the object sits in the body and scaled as the object is.
    const Placement placement = PlacementIn(t, rb ? &rb->transform() : nullptr);
    c.placedAt_ = placement.at;
    c.placedTurn_ = placement.turn;
    c.placedScale_ = t.lossyScale();
    builder_->Begin(c.offset_, c.placedScale_, placement.turn, placement.at);
    c.DescribeShape(*builder_);
    b2FixtureDef def;
    def.friction = c.material_.friction;
    def.restitution = c.material_.bounciness;
    def.restitutionThreshold = kRestitutionThreshold;
    def.density = 1.0f;
    def.isSensor = c.trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Our contact filter replaces Box2D's, so the filter data is ours: it carries the layer,
    // which the filter then reads without leaving the fixture.
    def.filter.categoryBits = static_cast<uint16>(c.gameObject().layer & 31);
    for (const ShapeBuilder::Shape& shape : builder_->shapes()) {
        def.shape = &shape.get();
        c.fixtures_.push_back(target->CreateFixture(&def));
    }
    c.built_ = true;
    // 4. Watched for moves if its object can move apart from its body.
    c.seenStamp_ = t.worldStamp();
    c.seenAt_ = scene_.transformTracking().lastStamp;
    SetWatched(c, !rb || &rb->transform() != &t);
    if (rb) rb->ApplyMass();
}

void Physics2D::StartMoves(float dt) {
    for (Rigidbody2D* rb : moves_) {
        b2Body* body = rb->body_;
        rb->velocityBeforeMove_ = FromB2(body->GetLinearVelocity());
        const Vector2 way = rb->moveTarget_ - FromB2(body->GetPosition());
        // Box2D moves nothing further than its maximum translation in one step; a longer move
        // is a jump.
        if (way.sqrMagnitude() > kMaxSweep * kMaxSweep)
            body->SetTransform(ToB2(rb->moveTarget_), body->GetAngle());
        else
            body->SetLinearVelocity(ToB2(way / dt));
    }
}

void Physics2D::FinishMoves() {
    for (Rigidbody2D* rb : moves_) {
        rb->body_->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
        rb->moving_ = false;
    }
    moves_.clear();
}

void Physics2D::WriteBack() {
    const size_t count = bodies_.size();
    for (size_t i = 0; i < count; ++i) {
        Rigidbody2D* rb = bodies_[i];
        const b2Body* body = rb->body_;
        if (!body->IsEnabled()) continue;
        const Vector2 position = FromB2(body->GetPosition());
        const float angle = body->GetAngle();
        const bool moved = position != rb->writtenPosition_;
        const bool turned = angle != rb->writtenAngle_;
        if (!moved && !turned) continue;
        Transform& t = rb->transform();
        // The body's children moved with it, not apart from it: their stamps are the body's now.
        // (Only stamps of colliders on them are kept; without a stray, one of those is a child.)
        int own = rb->watchedColliders_;
        bool carried = own > 0;
        bool lookUnder = false;
        if (rb->strayColliders_) {
            carried = t.childCount() > 0;
            if (carried)
                own -= ListStrays(*rb);
            else
                lookUnder = true;
        }
        // Under the object there may be more than this body's own colliders, which did not
        // move with it (a body of its own on a child, a static collider): the next step looks
        // under it. Otherwise the body has caught up with its object already, and the move
        // does not go on the touched list at all.
        lookUnder = lookUnder || t.trackedBelow() != static_cast<uint32_t>(1 + own);
        const Vector3 to{position.x, position.y, t.position().z};
        const Rotation turn = turned ? Rotation::Euler(angle * Mathf::Rad2Deg) : Rotation{};
        if (lookUnder)
            t.Move(moved ? &to : nullptr, turned ? &turn : nullptr);
        else
            t.FollowBody(moved ? &to : nullptr, turned ? &turn : nullptr);
        rb->writtenPosition_ = position;
        rb->writtenAngle_ = angle;
        // Touched last of all, so its world stamp is the newest there is.
        rb->seenStamp_ = scene_.transformTracking().lastStamp;
        if (carried) rb->carriedStamp_ = rb->seenStamp_;
    }
}

int Physics2D::ListStrays(Rigidbody2D& rb) {
    int strays = 0;
    for (Collider2D* c : rb.colliders_) {
        if (c->watchIndex_ < 0 || IsBelow(c->transform(), rb.transform())) continue;
        // Its stamp is the body's now, its world stamp is not: the next step has a look.
        c->transform().MarkTouched();
        ++strays;
    }
    rb.strayColliders_ = strays > 0;
    return strays;
}

// ---- helpers ----

void Physics2D::DestroyFixtures(Collider2D& c) {
    b2Body* body = c.body_ ? c.body_->body_ : c.ownBody_;
    if (body)
        for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
    c.fixtures_.clear();
    c.built_ = false;
}

void Physics2D::AttachTo(Collider2D& c, Rigidbody2D* rb) {
    if (c.body_ == rb) return;
    const int watched = c.watchIndex_ >= 0 ? 1 : 0;
    if (c.body_) {
        auto& list = c.body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.body_->watchedColliders_ -= watched;
    }
    c.body_ = rb;
    if (rb) {
        rb->colliders_.push_back(&c);
        rb->watchedColliders_ += watched;
        if (c.ownBody_) {
            world_->DestroyBody(c.ownBody_);
            c.ownBody_ = nullptr;
        }
    }
}

void Physics2D::SetWatched(Collider2D& c, bool watched, bool counted) {
    if (watched == (c.watchIndex_ >= 0)) return;
    if (c.body_) c.body_->watchedColliders_ += watched ? 1 : -1;
    if (counted) c.transform().AddTracked(watched ? 1 : -1);
    if (watched) {
        c.watchIndex_ = static_cast<int>(watched_.size());
        watched_.push_back(&c);
        return;
    }
    const size_t index = static_cast<size_t>(c.watchIndex_);
    watched_[index] = watched_.back();
    watched_[index]->watchIndex_ = static_cast<int>(index);
    watched_.pop_back();
    c.watchIndex_ = -1;
}

// ---- checks ----

void Physics2D::Validate() const {
    const uint64_t newest = scene_.transformTracking().lastStamp;
    // What each transform should count: one for each body or watched collider on it or below.
    std::unordered_map<const Transform*, uint32_t> expected;
    const auto countUp = [&expected](const Transform& t) {
        for (const Transform* p = &t; p; p = p->parent()) ++expected[p];
    };
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const Rigidbody2D& rb = *bodies_[i];
        ENGINE_ASSERT(rb.listIndex_ == static_cast<int>(i) && rb.body_, "a listed body knows its place and is built");
        ENGINE_ASSERT(rb.seenStamp_ <= newest, "a body saw no stamp newer than the newest");
        int watched = 0;
        for (const Collider2D* c : rb.colliders_) {
            ENGINE_ASSERT(c->body_ == &rb, "a body's collider belongs to it");
            watched += c->watchIndex_ >= 0 ? 1 : 0;
        }
        ENGINE_ASSERT(watched == rb.watchedColliders_, "a body counts its watched colliders");
        countUp(rb.transform());
    }
    for (size_t i = 0; i < watched_.size(); ++i) {
        const Collider2D& c = *watched_[i];
        ENGINE_ASSERT(c.watchIndex_ == static_cast<int>(i), "a watched collider knows its place");
        ENGINE_ASSERT(c.seenAt_ <= newest, "a collider saw no stamp newer than the newest");
        countUp(c.transform());
    }
    scene_.ForEachObject([&expected](const GameObject& o) {
        const auto found = expected.find(&o.transform());
        const uint32_t count = found == expected.end() ? 0 : found->second;
        ENGINE_ASSERT(o.transform().trackedBelow() == count, "a transform counts what is tracked on and under it");
    });
}

}  // namespace engine

#ifndef __EMSCRIPTEN__
// Box2D times every phase of every step, each island's too, for a profile the game never
// reads; on Linux each timing is a clock read, a tenth of a headless frame. The world's
// timer reads no clock here, so that profile stays zero. (In a browser Box2D's own timer
// reads none already.)
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
