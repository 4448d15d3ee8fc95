#pragma once
/// Base of everything attached to a scene object: behaviours, bodies, colliders, renderers,
/// sound sources, UI elements.

#include <cstdint>

#include "platform/core/CreationList.h"
#include "platform/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    /// Enabled flag. A disabled behaviour gets no hooks; a disabled collider touches nothing;
    /// a disabled renderer draws nothing.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active with all its parents.
    bool isActiveAndEnabled() const { return enabled_ && owner_ && *activeInHierarchy_; }
    /// Creation number among the scene's components, from when it joined its object: engine
    /// systems keep their lists in this order.
    uint64_t creationOrder() const { return order_; }
    /// A byte an engine system may set on the components of its own kinds, through the
    /// protected constructor, so that it can pick its own out of an object's components
    /// without a cast. The core only stores it; each system allots its values where its
    /// component types are declared. 0 on every other component.
    uint8_t systemMark() const { return systemMark_; }

    // Engine hooks, for the engine's own components. Game code uses the behaviour hooks.
    /// Right after the component joined its object.
    virtual void OnAttached() {}
    /// When `isActiveAndEnabled()` changes; never once the component is detaching.
    virtual void OnLiveChanged(bool live) { (void)live; }
    /// Right before the component leaves with its object, at the end of the frame.
    virtual void OnDetaching() {}

protected:
    explicit Component(uint8_t systemMark) : systemMark_(systemMark) {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    // The owner's transform, scene and active flag, kept here too: the frame's hot paths read
    // them for every component.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    const bool* activeInHierarchy_ = nullptr;
    CreationList<Component>* typeList_ = nullptr;  // the scene's list of this exact type
    uint64_t order_ = 0;                           // creation number among the scene's components
    bool enabled_ = true;
    bool detached_ = false;  // its object is leaving: it hears of going on or off no more
    uint8_t systemMark_ = 0;
};

}  // namespace engine
