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

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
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
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it == byType_.end()) return found;
        found.reserve(it->second.size());
        for (Component* c : it->second)
            if (c->gameObject().activeInHierarchy()) found.push_back(static_cast<T*>(c));
        return found;
    }
    template <class T>
    T* FindObjectOfType() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it == byType_.end()) return nullptr;
        for (Component* c : it->second)
            if (c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
        return nullptr;
    }
    /// Active objects with this tag, in order of creation.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindWithTag(std::string_view tag) const;
    /// Number of active objects with this tag, without building a list.
    int CountWithTag(std::string_view tag) const;
    /// First active object with this name (a linear search: for set-up and tests).
    GameObject* Find(std::string_view name) const;

    size_t objectCount() const { return objects_.size(); }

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
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && IsLive(*b)) fn(*b);
        }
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

    static bool IsLive(const Behaviour& b);
    void Register(Component& component, const std::type_info& type);
    void TagChanged(GameObject& object, const std::string& oldTag);
    void MarkForRemoval(GameObject& object);
    void RemoveNow(GameObject& object);
    void RunDelayedDestroys();
    void RunAwake(Behaviour& b);

    Engine& engine_;
    const Time& time_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
    std::vector<Behaviour*> behaviours_;      // creation order; null where removed
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Behaviour*> pendingAwakes_;
    std::vector<GameObject*> removals_;
    std::vector<DelayedDestroy> delayed_;     // a min-heap on due time
    int buildDepth_ = 0;
    uint64_t nextCreation_ = 0;
    uint64_t delayedOrder_ = 0;
    /// Set when a behaviour could start that could not before (added, its object activated,
    /// it enabled): behaviours waiting on inactive objects are not looked at every frame.
    bool startsDirty_ = false;
};

}  // namespace engine
