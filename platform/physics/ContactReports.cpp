/*
 * Turns Box2D's contacts between fixtures into enter, stay and exit reports between colliders.
 * BeginContact and EndContact keep one record for each touching pair and queue its enter and exit;
 * FinishStep adds the stays and settles suspended pairs. A world step must therefore run between
 * BeginStep and FinishStep, with Deliver after it to call the behaviours. Reports name colliders
 * by handle and are resolved again on delivery, so one whose collider has gone is dropped. Exits
 * that cannot wait for Deliver go through a second queue, which DeliverNow empties.
 */
#include "platform/physics/ContactReports.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

// ---- Box2D's side ----

Collider2D* ContactReports::ColliderOf(b2Fixture* fixture) {
    // Null for a fixture that carries no collider; the contact callbacks ignore such fixtures.
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

ContactReports::Handle ContactReports::HandleOf(const Collider2D& collider) { return {collider.slot_, collider.id_}; }

bool ContactReports::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Asked for every pair of fixtures whose boxes meet, balls crowding among balls too: the
    // layers come from the fixtures themselves (set when the shape was built).
    return physics_.LayersMeet(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
}

void ContactReports::BeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    // Box2D may hand over the fixtures of one pair in either order, so the lookup relies on Key
    // giving the same result both ways.
    const uint64_t key = PairIndex::Key(ca->id_, cb->id_);
    // Another fixture contact of a pair that already touches, or a suspended one coming back:
    // the pair carries on without a new report.
    if (uint32_t* at = index_.Find(key)) {
        Pair& pair = pairs_[*at];
        ++pair.count;
        pair.suspended = false;
        // The count covers every fixture contact, but only the first few are stored. Those beyond
        // the limit keep the pair alive without adding points to its stay reports.
        if (pair.stored < kStoredContacts) pair.contacts[pair.stored++] = contact;
        return;
    }
    Pair pair;
    pair.key = key;
    // The record puts the lower id first: ids 9 and 4 are kept as a = 4, b = 9, whichever fixture
    // came first. The enter report below keeps the contact's own order instead, which is why its
    // normal needs no flip.
    const bool aFirst = ca->id_ < cb->id_;
    pair.a = HandleOf(aFirst ? *ca : *cb);
    pair.b = HandleOf(aFirst ? *cb : *ca);
    pair.beganStep = step_;
    pair.count = 1;
    pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    pair.contacts[0] = contact;
    pair.stored = 1;
    index_.Insert(key, static_cast<uint32_t>(pairs_.size()));
    pairs_.push_back(pair);
    ++ca->pairCount_;
    ++cb->pairCount_;
    Report& report = Queue(queue_, pair.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, *ca, *cb);
    // The points of first touch: where a hit effect belongs.
    if (!pair.trigger) AddPoints(report, contact, false);
}

void ContactReports::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    uint32_t* at = index_.Find(PairIndex::Key(ca->id_, cb->id_));
    if (!at) return;
    const size_t index = *at;
    Pair& pair = pairs_[index];
    for (int i = 0; i < pair.stored; ++i)
        if (pair.contacts[i] == contact) {
            pair.contacts[i] = pair.contacts[--pair.stored];
            break;
        }
    // A pair ends with its last fixture contact: two colliders touching through two fixtures go
    // from 2 to 1 in silence, and only the step to 0 goes on.
    if (--pair.count > 0) return;
    switch (ending_) {
        case ContactEnd::Suspend:
            // The record stays with a count of 0. A new contact then revives it without a second
            // enter report; failing that, FinishStep ends it.
            pair.suspended = true;
            return;
        case ContactEnd::Silent:
            break;
        case ContactEnd::Report:
            Queue(queue_, pair.trigger ? Kind::TriggerExit : Kind::CollisionExit, *ca, *cb);
            break;
        case ContactEnd::ReportNow:
            Queue(nowQueue_, pair.trigger ? Kind::TriggerExit : Kind::CollisionExit, *ca, *cb);
            break;
    }
    Erase(index);
}

// ---- the world's side ----

void ContactReports::BeginStep() {
    ++step_;
    // Reports already waiting from earlier steps lie before this mark and keep the velocities of
    // their own step.
    stepStart_ = queue_.size();
}

void ContactReports::FinishStep() {
    // 1. Pairs that touched before this step and still do.
    for (Pair& pair : pairs_) {
        // A pair begun in this step has its enter report already, so it gets no stay as well. One
        // revived after suspension keeps its old beganStep and does get a stay.
        if (pair.count == 0 || pair.beganStep == step_) continue;
        Collider2D* a = physics_.Resolve(pair.a.slot, pair.a.id);
        Collider2D* b = physics_.Resolve(pair.b.slot, pair.b.id);
        if (!a || !b) continue;
        Report& report = Queue(queue_, pair.trigger ? Kind::TriggerStay : Kind::CollisionStay, *a, *b);
        if (!pair.trigger) AddPoints(report, pair);
    }
    // 2. Suspended pairs that did not come back with the rebuilt shape have ended.
    for (size_t i = pairs_.size(); i-- > 0;) {
        const Pair& pair = pairs_[i];
        if (!pair.suspended || pair.count > 0) continue;
        Collider2D* a = physics_.Resolve(pair.a.slot, pair.a.id);
        Collider2D* b = physics_.Resolve(pair.b.slot, pair.b.id);
        if (a && b) Queue(queue_, pair.trigger ? Kind::TriggerExit : Kind::CollisionExit, *a, *b);
        Erase(i);
    }
    // 3. Every report of this step carries the velocities the step left.
    for (size_t i = stepStart_; i < queue_.size(); ++i) FillVelocity(queue_[i]);
}

void ContactReports::EndRecordsOf(Collider2D& collider, ContactEnd how) {
    // Erase lowers pairCount_ for a collider that still resolves, so the scan can stop once its
    // last record is gone.
    for (size_t i = pairs_.size(); i-- > 0 && collider.pairCount_ > 0;) {
        const Pair& pair = pairs_[i];
        if (pair.a.id != collider.id_ && pair.b.id != collider.id_) continue;
        Collider2D* a = physics_.Resolve(pair.a.slot, pair.a.id);
        Collider2D* b = physics_.Resolve(pair.b.slot, pair.b.id);
        const Kind kind = pair.trigger ? Kind::TriggerExit : Kind::CollisionExit;
        // Silent and Suspend match neither line, so the record goes without a report.
        if (a && b && how == ContactEnd::Report) Queue(queue_, kind, *a, *b);
        if (a && b && how == ContactEnd::ReportNow) Queue(nowQueue_, kind, *a, *b);
        Erase(i);
    }
}

void ContactReports::Deliver() {
    // By index: deliveries may add reports (a collider switched off inside a report ends its
    // contacts), and those go out in this same pass.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because a hook that queues another report may make the vector reallocate, which
        // would leave a reference dangling.
        const Report report = queue_[i];
        DeliverOne(report, scratch_, false);
    }
    queue_.clear();
    stepStart_ = 0;
}

void ContactReports::DeliverNow() {
    if (nowQueue_.empty()) return;
    std::vector<Report> reports;
    // The batch is taken out first: exits queued by the hooks land in an empty queue for a later
    // call and cannot disturb this loop. The local scratch likewise keeps a report that Deliver is
    // showing to a hook from being overwritten.
    reports.swap(nowQueue_);
    Collision2D scratch;
    for (const Report& report : reports) DeliverOne(report, scratch, true);
}

// ---- private steps ----

ContactReports::Report& ContactReports::Queue(std::vector<Report>& queue, Kind kind, const Collider2D& a,
                                              const Collider2D& b) {
    // The reference holds only until the next report is added to the same queue, so callers fill
    // in points at once.
    Report& report = queue.emplace_back();
    report.kind = kind;
    report.a = HandleOf(a);
    report.b = HandleOf(b);
    // A first value, which stands for reports queued outside a step; FinishStep replaces it for
    // those queued during one.
    FillVelocity(report);
    return report;
}

void ContactReports::AddPoints(Report& report, const Pair& pair) const {
    const Collider2D* a = physics_.Resolve(report.a.slot, report.a.id);
    for (int i = 0; i < pair.stored; ++i) {
        b2Contact* contact = pair.contacts[i];
        // Box2D's normal points from fixture A to fixture B. If fixture A belongs to the report's
        // b, it is flipped so that stored normals run from a to b.
        AddPoints(report, contact, ColliderOf(contact->GetFixtureA()) != a);
    }
}

void ContactReports::AddPoints(Report& report, b2Contact* contact, bool flip) const {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    const int count = contact->GetManifold()->pointCount;
    const Vector2 normal = flip ? Vector2{-world.normal.x, -world.normal.y} : Vector2{world.normal.x, world.normal.y};
    // The cap is for the whole report, so points of later contacts are dropped once it is full.
    for (int i = 0; i < count && report.pointCount < kMaxPoints; ++i) {
        report.points[report.pointCount] = {world.points[i].x, world.points[i].y};
        report.normals[report.pointCount] = normal;
        ++report.pointCount;
    }
}

void ContactReports::Erase(size_t index) {
    Pair& pair = pairs_[index];
    if (Collider2D* a = physics_.Resolve(pair.a.slot, pair.a.id)) --a->pairCount_;
    if (Collider2D* b = physics_.Resolve(pair.b.slot, pair.b.id)) --b->pairCount_;
    // The key must leave the index before the last record overwrites this one, and the moved
    // record's entry must then point to its new place, or later lookups would reach the wrong
    // pair.
    index_.Erase(pair.key);
    if (index + 1 != pairs_.size()) {
        pairs_[index] = pairs_.back();
        *index_.Find(pairs_[index].key) = static_cast<uint32_t>(index);
    }
    pairs_.pop_back();
}

void ContactReports::FillVelocity(Report& report) const {
    auto velocityOf = [&](Handle h) {
        const Collider2D* c = physics_.Resolve(h.slot, h.id);
        // A collider without a body counts as standing still: a at (3, 0) against a static b gives
        // (3, 0).
        return c && c->body_ ? c->body_->velocity() : Vector2{};
    };
    report.relativeVelocity = velocityOf(report.a) - velocityOf(report.b);
}

void ContactReports::DeliverOne(const Report& report, Collision2D& scratch, bool leaving) {
    Collider2D* a = physics_.Resolve(report.a.slot, report.a.id);
    Collider2D* b = physics_.Resolve(report.b.slot, report.b.id);
    if (!a || !b) return;  // one of them was removed before its report went out
    DeliverSide(*a, *b, report, true, scratch, leaving);
    // The hooks just called may have removed either collider, so the old pointers cannot be used
    // for the second side.
    a = physics_.Resolve(report.a.slot, report.a.id);
    b = physics_.Resolve(report.b.slot, report.b.id);
    if (!a || !b) return;
    DeliverSide(*b, *a, report, false, scratch, leaving);
}

const std::vector<Behaviour*>& ContactReports::ListenersOf(Collider2D& collider, const GameObject* bodyObject) {
    const GameObject& own = collider.gameObject();
    // The list is reused while the body's object and both component counts are unchanged. Whether
    // a behaviour is enabled is not part of it, so DeliverSide checks that on each delivery.
    if (collider.listenersKnown_ && collider.listenedBody_ == bodyObject &&
        collider.listenedOwnCount_ == own.components().size() &&
        (!bodyObject || collider.listenedBodyCount_ == bodyObject->components().size()))
        return collider.listeners_;
    collider.listeners_.clear();
    for (const GameObject* object : {&own, bodyObject}) {
        if (!object) continue;
        for (const auto& component : object->components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->hearsContacts())
                collider.listeners_.push_back(behaviour);
    }
    collider.listenersKnown_ = true;
    collider.listenedBody_ = bodyObject;
    collider.listenedOwnCount_ = own.components().size();
    collider.listenedBodyCount_ = bodyObject ? bodyObject->components().size() : 0;
    return collider.listeners_;
}

void ContactReports::DeliverSide(Collider2D& ours, Collider2D& other, const Report& report, bool ourSideIsA,
                                 Collision2D& scratch, bool leaving) {
    Rigidbody2D* ourBody = ours.attachedRigidbody();
    // Null when the body sits on the collider's own object, or its behaviours would be listed and
    // called twice.
    const GameObject* bodyObject =
        ourBody && &ourBody->gameObject() != &ours.gameObject() ? &ourBody->gameObject() : nullptr;
    const std::vector<Behaviour*>& listeners = ListenersOf(ours, bodyObject);
    const bool collision =
        report.kind == Kind::CollisionEnter || report.kind == Kind::CollisionStay || report.kind == Kind::CollisionExit;
    bool prepared = false;
    // By index, and each one looked up afresh: a behaviour that hears this report may add
    // components, which refreshes the list on its next use.
    for (size_t i = 0; i < listeners.size(); ++i) {
        Behaviour* behaviour = listeners[i];
        // Asked just before each call, since an earlier listener may have switched this one off.
        if (!behaviour->isActiveAndEnabled()) continue;
        // Objects on their way out of the scene hear nothing more.
        if (leaving && behaviour->gameObject().isBeingDestroyed()) continue;
        if (collision && !prepared) {
            // Built on first use only: most objects a ball touches have no behaviour.
            prepared = true;
            scratch.collider = &other;
            scratch.otherCollider = &ours;
            scratch.gameObject = &other.gameObject();
            scratch.rigidbody = other.attachedRigidbody();
            scratch.otherRigidbody = ourBody;
            // The report holds a's velocity minus b's, so b's side sees it negated.
            scratch.relativeVelocity = ourSideIsA ? report.relativeVelocity : -report.relativeVelocity;
            scratch.contacts.clear();
            // Stored normals run from a to b, while a hook expects them to point towards its own
            // collider. With a on the left of b, the stored (1, 0) becomes (-1, 0) for a and stays
            // (1, 0) for b.
            for (int p = 0; p < report.pointCount; ++p)
                scratch.contacts.push_back({report.points[p], ourSideIsA ? -report.normals[p] : report.normals[p]});
        }
        switch (report.kind) {
            case Kind::CollisionEnter:
                behaviour->OnCollisionEnter2D(scratch);
                break;
            case Kind::CollisionStay:
                behaviour->OnCollisionStay2D(scratch);
                break;
            case Kind::CollisionExit:
                behaviour->OnCollisionExit2D(scratch);
                break;
            // Trigger hooks get only the other collider, so scratch is left unfilled for them.
            case Kind::TriggerEnter:
                behaviour->OnTriggerEnter2D(other);
                break;
            case Kind::TriggerStay:
                behaviour->OnTriggerStay2D(other);
                break;
            case Kind::TriggerExit:
                behaviour->OnTriggerExit2D(other);
                break;
        }
    }
}

}  // namespace engine
