#pragma once
/// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
/// Objects are made and removed by the `Scene`; game code never owns one.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
/// Whether `T` overrides the hook: a type that doesn't names the base's own member. A hook
/// that can't be named (overloaded, private) counts as overridden, to be safe.
#define ENGINE_HAS_OWN_HOOK(Hook, Signature)                       \
    template <class T>                                             \
    constexpr bool HasOwn##Hook() {                                \
        if constexpr (requires { &T::Hook; })                      \
            return !std::is_same_v<decltype(&T::Hook), Signature>; \
        else                                                       \
            return true;                                           \
    }
ENGINE_HAS_OWN_HOOK(Update, void (Behaviour::*)())
ENGINE_HAS_OWN_HOOK(FixedUpdate, void (Behaviour::*)())
ENGINE_HAS_OWN_HOOK(OnCollisionEnter2D, void (Behaviour::*)(const Collision2D&))
ENGINE_HAS_OWN_HOOK(OnCollisionStay2D, void (Behaviour::*)(const Collision2D&))
ENGINE_HAS_OWN_HOOK(OnCollisionExit2D, void (Behaviour::*)(const Collision2D&))
ENGINE_HAS_OWN_HOOK(OnTriggerEnter2D, void (Behaviour::*)(Collider2D&))
ENGINE_HAS_OWN_HOOK(OnTriggerStay2D, void (Behaviour::*)(Collider2D&))
ENGINE_HAS_OWN_HOOK(OnTriggerExit2D, void (Behaviour::*)(Collider2D&))
#undef ENGINE_HAS_OWN_HOOK
/// Any of the six contact hooks.
template <class T>
constexpr bool HearsContacts() {
    return HasOwnOnCollisionEnter2D<T>() || HasOwnOnCollisionStay2D<T>() || HasOwnOnCollisionExit2D<T>() ||
           HasOwnOnTriggerEnter2D<T>() || HasOwnOnTriggerStay2D<T>() || HasOwnOnTriggerExit2D<T>();
}
}  // namespace detail

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    int layer = 0;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active, and every parent active too: only then its behaviours get hooks.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    /// Marked for removal at the end of this frame (still found by searches until then).
    bool isBeingDestroyed() const { return destroying_; }

    /// Adds a component built from `args`. A behaviour's creation hook runs at once, or, while
    /// a template is being spawned, once the whole tree is built.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            ref.hasUpdate_ = detail::HasOwnUpdate<T>();
            ref.hasFixedUpdate_ = detail::HasOwnFixedUpdate<T>();
            ref.hearsContacts_ = detail::HearsContacts<T>();
        }
        Attach(std::move(component), typeid(T));
        return ref;
    }

    /// First component of type `T` (or derived from it) on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    /// This object first, then up its parents; inactive objects included.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().template GetComponent<T>()) return found;
        return nullptr;
    }
    /// This object first, then down its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const Transform* child : transform_.children())
            if (T* found = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    const detail::LifeToken& life() const { return life_; }

private:
    friend class Scene;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (const Transform* child : transform_.children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component, const std::type_info& type);
    /// Recomputes `activeInHierarchy_` here and below, telling components that changed.
    void RefreshActive();

    Scene* scene_;
    Transform transform_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    detail::LifeToken life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool flushed_ = false;  // going in the removal pass that is running
    uint64_t creationIndex_ = 0;
    CreationList<GameObject>* tagList_ = nullptr;  // the scene's list of this object's tag
};

}  // namespace engine
