#pragma once
/// The one scene: owns every scene object, runs their hooks in the frame order, keeps the
/// indexes that make searches cost what they return, and removes objects at the end of the
/// frame.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/CreationList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"

namespace engine {

class Behaviour;
class Engine;

class Scene {
public:
    Scene(Engine& engine, const Time& time);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return engine_; }
    Scheduler& scheduler() { return scheduler_; }
    /// Checks the scene's lists (ENGINE_ASSERT): every list in creation order, the frame-hook
    /// lists holding exactly the behaviours with a hook of their own, the touched list naming
    /// each transform where it says, and the scheduler. The engine runs it after every frame in
    /// the checking builds.
    void Validate() const;
    /// The stamps and touched list this scene's transforms share (the physics reads them).
    TransformTracking& transformTracking() { return transformTracking_; }

    // ---- making and removing objects ----
    /// A new empty object, at the top or under `parent`.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Builds a copy of `prefab` at `position` with `rotation` (world), under `parent` if given.
    /// Every creation hook of the tree has run when it returns; first-frame hooks come later.
    GameObject& Spawn(const Template& prefab, Vector3 position, Rotation rotation = {}, Transform* parent = nullptr);
    /// Marks `object` and its children for removal at the end of this frame, or `delay`
    /// seconds of scaled time from now.
    void Destroy(GameObject& object, float delay = 0.0f);
    /// There is one scene, so every object already lives as long as the program; the call is
    /// kept so that the singletons say what they rely on, and it only marks the object.
    void DontDestroyOnLoad(GameObject& object);

    /// Creation hooks of behaviours added between `BeginBuild` and the matching `EndBuild` run
    /// at the outermost `EndBuild`, in the order the behaviours were added.
    void BeginBuild();
    void EndBuild();

    // ---- searches (active objects only; objects marked for removal are still found) ----
    /// Every component of exactly type `T` on an active object, in order of creation.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        const CreationList<Component>* list = TypeList(typeid(T));
        if (!list) return found;
        found.reserve(list->count());
        for (size_t i = 0, n = list->slots(); i < n; ++i)
            if (Component* c = (*list)[i]; c && c->gameObject().activeInHierarchy())
                found.push_back(static_cast<T*>(c));
        return found;
    }
    template <class T>
    T* FindObjectOfType() const {
        const CreationList<Component>* list = TypeList(typeid(T));
        if (!list) return nullptr;
        for (size_t i = 0, n = list->slots(); i < n; ++i)
            if (Component* c = (*list)[i]; c && c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
        return nullptr;
    }
    /// Every component of exactly this type, removed ones as null holes, in order of creation:
    /// the list lives as long as the scene and follows additions and removals, so an engine
    /// system keeps it instead of searching every frame. Walk it by index; it is not squeezed
    /// during a frame's hooks.
    const CreationList<Component>& ComponentsOfType(const std::type_info& type);
    /// Active objects with this tag, in order of creation.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindWithTag(std::string_view tag) const;
    /// Number of active objects with this tag, without building a list.
    int CountWithTag(std::string_view tag) const;
    /// First active object with this name (a linear search: for set-up and tests).
    GameObject* Find(std::string_view name) const;

    size_t objectCount() const { return objects_.count(); }
    /// Calls `fn` with every object, active or not, in creation order (for checks and tools).
    template <class Fn>
    void ForEachObject(Fn&& fn) const {
        for (size_t i = 0; i < objects_.slots(); ++i)
            if (const GameObject* o = objects_[i]) fn(*o);
    }

    // ---- the frame, driven by the engine ----
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    /// Frame step 6: due scheduled calls and routines, then delayed removals that came due.
    void RunDue();
    void FlushRemovals();

    /// For the engine's systems: call `fn` for each live behaviour (started, enabled, active).
    template <class Fn>
    void ForEachLiveBehaviour(Fn&& fn) {
        ForEachLiveIn(behaviours_, fn);
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    struct DelayedDestroy {
        double due;
        uint64_t order;
        std::weak_ptr<const char> life;
        GameObject* object;
        bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    /// Started, enabled and on an active object (every behaviour here has its object).
    static bool IsLive(const Behaviour& b) { return b.started_ && b.enabled() && b.gameObject().activeInHierarchy(); }
    /// Behaviours added while the walk runs wait for the next one.
    template <class Fn>
    static void ForEachLiveIn(const CreationList<Behaviour>& list, Fn&& fn) {
        // Thousands of behaviours, as in a split storm, are more than the cache holds, each
        // in its own corner of memory: the ones a few places ahead are asked for, and their
        // objects once they have arrived, so that the liveness test and the hook find them
        // at hand. (Below that many, they are still in the cache from the last walk.)
        constexpr size_t kFetchAheadFrom = 1024;
        constexpr size_t kAhead = 4;
        const size_t n = list.slots();
        const auto visit = [&fn](Behaviour* b) {
            if (b && IsLive(*b)) fn(*b);
        };
        if (n <= kFetchAheadFrom) {
            for (size_t i = 0; i < n; ++i) visit(list[i]);
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) Prefetch(list[i + 2 * kAhead], 2);
            if (i + kAhead < n)
                if (const Behaviour* near = list[i + kAhead]) Prefetch(&near->gameObject());
            visit(list[i]);
        }
    }
    const CreationList<Component>* TypeList(const std::type_info& type) const;
    void Register(Component& component, const std::type_info& type);
    void TagChanged(GameObject& object);
    void MarkForRemoval(GameObject& object);
    void RemoveNow(GameObject& object);
    void RunDelayedDestroys();
    void RunAwake(Behaviour& b);

    Engine& engine_;
    const Time& time_;
    Scheduler scheduler_;
    TransformTracking transformTracking_;  // before the objects, whose transforms point at it
    CreationList<GameObject> objects_;     // owned here
    // Lists are never erased from these maps, so pointers to them stay good.
    std::unordered_map<std::type_index, CreationList<Component>> byType_;
    std::unordered_map<std::string, CreationList<GameObject>> byTag_;
    CreationList<Behaviour> behaviours_;
    CreationList<Behaviour> updates_;       // behaviours with a frame hook of their own
    CreationList<Behaviour> fixedUpdates_;  // behaviours with a physics-step hook of their own
    std::vector<Behaviour*> pendingStarts_;
    // Storage a pass over the pending starts works in, kept for the next pass (Classic runs
    // a few a frame, as effects come and go).
    std::vector<Behaviour*> startsWaiting_;
    std::vector<Behaviour*> startsKept_;
    std::vector<Behaviour*> pendingAwakes_;
    std::vector<GameObject*> removals_;
    std::vector<DelayedDestroy> delayed_;  // a min-heap on due time
    int buildDepth_ = 0;
    uint64_t nextCreation_ = 0;
    uint64_t nextComponent_ = 0;
    uint64_t delayedOrder_ = 0;
    /// Set when a behaviour could start that could not before (added, its object activated,
    /// it enabled): behaviours waiting on inactive objects are not looked at every frame.
    bool startsDirty_ = false;
};

}  // namespace engine
