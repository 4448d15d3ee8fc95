#pragma once
/// The ledger of who touches whom, kept per pair of colliders, and the queue of reports that
/// goes out to behaviours after each step.
///
/// Box2D tells of contacts between fixtures while it steps; a collider may have several
/// fixtures, so a pair of colliders begins touching with its first fixture contact and stops
/// with its last. Reports wait in a queue and are delivered after the step, when game code
/// may run again. Contacts that Box2D drops only because we rebuilt a shape or changed a body's
/// type are held as "suspended" for one step: if they come back, nothing is reported; if not,
/// they end then. Engine-internal.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PairIndex.h"

namespace engine {

class Behaviour;
class Collider2D;
class GameObject;
class Physics2D;

/// What happens to contacts that end while a scope of this kind is open.
enum class ContactEnd : uint8_t {
    Report,     ///< queued exit reports, delivered after the next step
    ReportNow,  ///< exit reports delivered at once (the collider is leaving the scene)
    Suspend,    ///< held for one step: the shape was only rebuilt
    Silent,     ///< forgotten: the whole scene is going
};

class ContactReports final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactReports(Physics2D& physics) : physics_(physics) {}

    /// Sets how ending contacts are treated until the scope closes.
    class Scope {
    public:
        Scope(ContactReports& reports, ContactEnd how) : reports_(reports), before_(reports.ending_) {
            reports.ending_ = how;
        }
        ~Scope() { reports_.ending_ = before_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ContactReports& reports_;
        ContactEnd before_;
    };

    // ---- Box2D's side ----
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // ---- the world's side ----
    void BeginStep();
    /// After the world stepped: reports for pairs still touching, ends of suspended pairs
    /// that did not come back, and the velocities every report of the step carries.
    void FinishStep();
    /// Delivers the queue, including reports that deliveries add to it.
    void Deliver();
    /// Ends the records of `collider` that outlived its fixtures (suspended ones).
    void EndRecordsOf(Collider2D& collider, ContactEnd how);
    /// Delivers the reports of a collider that is leaving the scene, at once.
    void DeliverNow();

    size_t touchingPairs() const { return pairs_.size(); }

private:
    static constexpr int kMaxPoints = 8;
    static constexpr int kStoredContacts = 4;

    enum class Kind : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

    /// A collider that may be gone by the time its report is delivered.
    struct Handle {
        uint32_t slot = 0;
        uint32_t id = 0;
    };

    struct Report {
        Kind kind;
        uint8_t pointCount = 0;
        Handle a, b;
        Vector2 relativeVelocity;  // a's body velocity minus b's
        Vector2 points[kMaxPoints];
        Vector2 normals[kMaxPoints];  // from a towards b
    };

    /// Two colliders that touch: `a` is the one with the lower id.
    struct Pair {
        uint64_t key = 0;
        Handle a, b;
        uint32_t beganStep = 0;
        int count = 0;  // fixture contacts touching now
        bool trigger = false;
        bool suspended = false;
        int stored = 0;
        b2Contact* contacts[kStoredContacts] = {};
    };

    static Collider2D* ColliderOf(b2Fixture* fixture);
    static Handle HandleOf(const Collider2D& collider);
    void AddPoints(Report& report, const Pair& pair) const;
    void AddPoints(Report& report, b2Contact* contact, bool flip) const;
    Report& Queue(std::vector<Report>& queue, Kind kind, const Collider2D& a, const Collider2D& b);
    void Erase(size_t index);
    void FillVelocity(Report& report) const;
    void DeliverOne(const Report& report, Collision2D& scratch, bool leaving);
    static const std::vector<Behaviour*>& ListenersOf(Collider2D& collider, const GameObject* bodyObject);
    void DeliverSide(Collider2D& ours, Collider2D& other, const Report& report, bool ourSideIsA, Collision2D& scratch,
                     bool leaving);

    Physics2D& physics_;
    ContactEnd ending_ = ContactEnd::Report;
    uint32_t step_ = 0;
    std::vector<Pair> pairs_;
    PairIndex index_;
    std::vector<Report> queue_;     // delivered after the step
    std::vector<Report> nowQueue_;  // delivered at once, for colliders leaving the scene
    size_t stepStart_ = 0;          // first report of the running step in `queue_`
    Collision2D scratch_;           // reused for every delivery, so reports cost no allocation
};

}  // namespace engine
