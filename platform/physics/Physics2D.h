#pragma once
/// The 2D physics world of one engine (Box2D underneath): bodies, colliders, layers and the
/// collision matrix, contact and trigger reports, ray and circle queries.
///
/// Each fixed step the engine runs `FixedUpdate` on every behaviour, then `Step`, then
/// `DeliverReports`. A step first catches up with what code did since the last one (objects
/// moved, colliders added, resized or switched), then simulates, then writes the bodies'
/// poses back to their objects. Gravity is (0, -9.81).

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Rigidbody2D.h"

class b2World;
class b2Body;

namespace engine {

class ContactReports;
class Engine;
class Scene;
class ShapeBuilder;
enum class ContactEnd : uint8_t;

class Physics2D {
public:
    /// A layer mask with every layer in it.
    static constexpr int kAllLayers = ~0;

    explicit Physics2D(Engine& engine);
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;
    ~Physics2D();

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    /// Solver passes per step: more is stiffer and slower.
    int velocityIterations = 8;
    int positionIterations = 3;

    // ---- the fixed step, driven by the engine ----
    /// One physics step of `dt` seconds.
    void Step(float dt);
    /// Contact and trigger reports gathered during the last step, delivered now.
    void DeliverReports();
    /// Checks what the catch-up with moved objects rests on (ENGINE_ASSERT): the lists of bodies
    /// and watched colliders naming each where it says, each body's count of watched colliders,
    /// every transform's count of what is tracked on and under it, and stamps no newer than the
    /// newest. The engine runs it after every frame in the checking builds.
    void Validate() const;

    // ---- queries (triggers included) ----
    /// The first collider along the ray. A ray that starts inside a collider hits it at its
    /// origin, at distance 0. A zero direction hits nothing.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = std::numeric_limits<float>::infinity(),
                         int layerMask = kAllLayers);
    /// Every enabled collider that overlaps the circle (the shapes, not just their boxes), in
    /// the order they were created.
    std::vector<Collider2D*> OverlapCircleAll(Vector2 centre, float radius, int layerMask = kAllLayers);

    // ---- layers (GameObject::layer, 0..31) ----
    // A collider takes its object's layer when its shape is built (on the step or query after
    // it was added, enabled, resized or switched), so an object's layer is set before then.
    /// Colliders on layers `a` and `b` pass through each other and report nothing.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // ---- for tests and benchmarks ----
    /// The Box2D world underneath (a benchmark copies its bodies into a bare world).
    const b2World& world() const { return *world_; }
    int bodyCount() const;
    /// Pairs of colliders touching or overlapping now.
    size_t touchingPairs() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class ContactReports;

    // Bodies.
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body, ContactEnd how);
    void QueueMove(Rigidbody2D& body);
    // Colliders.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider, ContactEnd how);
    void MarkDirty(Collider2D& collider);
    /// Takes the collider out of the world, its contacts ending as `how` says.
    void Unbuild(Collider2D& collider, ContactEnd how);
    Collider2D* Resolve(uint32_t slot, uint32_t id) const;
    bool LayersMeet(int a, int b) const { return (layerMasks_[a & 31] >> (static_cast<unsigned>(b) & 31u) & 1u) != 0; }
    ContactReports& reports() { return *reports_; }
    ShapeBuilder& builder() { return *builder_; }

    // The step, in order.
    void SyncMovedObjects();
    void GatherTracked(Transform& top);
    void SyncMovedBodies();
    void BuildPending();
    void Build(Collider2D& collider);
    void StartMoves(float dt);
    void FinishMoves();
    void WriteBack();
    /// Marks the watched colliders of `body` that are no longer under its object as touched;
    /// how many.
    int ListStrays(Rigidbody2D& body);

    // Helpers of the above.
    void DestroyFixtures(Collider2D& collider);
    void AttachTo(Collider2D& collider, Rigidbody2D* body);
    /// `counted` false while the scene goes: parents may be gone before their children.
    void SetWatched(Collider2D& collider, bool watched, bool counted = true);
    /// The collider's seen stamp, or its body's carried one when that came later.
    static uint64_t SeenStampOf(const Collider2D& collider);
    bool PlacementChanged(const Collider2D& collider) const;
    Collider2D* ColliderAt(Vector2 point, int layerMask);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactReports> reports_;
    std::unique_ptr<ShapeBuilder> builder_;
    Scene& scene_;
    std::vector<Rigidbody2D*> bodies_;    // every body
    std::vector<Rigidbody2D*> moves_;     // bodies with a MovePosition for the next step
    std::vector<Collider2D*> watched_;    // static colliders and colliders on a body's children
    std::vector<Collider2D*> dirty_;      // to be built before the next step or query
    std::vector<Collider2D*> colliders_;  // by slot; null where free
    std::vector<uint32_t> freeSlots_;
    uint32_t nextId_ = 1;
    // Scratch of the catch-up: transforms touched since the last one, and the bodies and
    // watched colliders on or under them.
    std::vector<Transform*> touched_;
    std::vector<Transform*> walk_;
    std::vector<Rigidbody2D*> bodiesToSync_;
    std::vector<Collider2D*> collidersToSync_;
    uint32_t layerMasks_[32];  // bit b of entry a: layers a and b meet
};

}  // namespace engine
