#pragma once
/// Base of game code. Every hook is optional; inactive objects and disabled behaviours get
/// none (their scheduled calls and waiting routines go on).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace engine {

class Collider2D;
class GameObject;
class Random;
class Time;
struct Collision2D;
struct Template;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // ---- hooks ----
    /// When the object is created (inside `Spawn`, once the whole tree is built).
    virtual void Awake() {}
    /// Before the behaviour's first frame step or physics step.
    virtual void Start() {}
    /// Every frame.
    virtual void Update() {}
    /// Every physics step, before the step.
    virtual void FixedUpdate() {}
    /// Contacts of a collider of this object (or of its body), reported after the step.
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionStay2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
    /// Overlaps of a trigger with `other`, reported after the step.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

    // ---- scheduled calls by name (scaled time) ----
    /// Calls `fn` once after `delay` seconds.
    void Invoke(std::string name, std::function<void()> fn, float delay);
    /// Calls `fn` after `delay` seconds, then every `interval` seconds: once for every interval
    /// that has elapsed, so an interval shorter than a frame fires several times in it.
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float interval);
    /// Stops every pending call of that name (calls of one name stack).
    void CancelInvoke(std::string_view name);
    /// Stops every pending call of this behaviour.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    /// True if any call of this behaviour is pending.
    bool IsInvoking() const;

    // ---- waiting routines ----
    /// Runs `routine` at once up to its first wait; it then belongs to this behaviour.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // ---- services ----
    Time& time() const;
    Random& random() const;
    /// Spawns `prefab` at `position` with `rotation`; creation hooks have run on return.
    GameObject& Spawn(const Template& prefab, Vector3 position, Rotation rotation = {});
    /// Removes `object` (and its children) at the end of the frame, or `delay` seconds later.
    void Destroy(GameObject& object, float delay = 0.0f);

    /// Whether the type has contact hooks of its own: contact reports go only to those that do.
    bool hearsContacts() const { return hearsContacts_; }

private:
    friend class Scene;
    friend class Scheduler;
    friend class GameObject;
    bool awoken_ = false;
    // Whether the type has its own frame and physics-step hooks; those without are not
    // visited at all.
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
    bool hearsContacts_ = true;
    bool started_ = false;
    std::vector<uint32_t> invokes_;   // scheduler slots of pending calls
    std::vector<uint32_t> routines_;  // scheduler slots of live routines
};

}  // namespace engine
