/*
 * Wires components to their object and keeps the active state of an object tree in step with its
 * flags. An object is active when its own flag and its parent's result both hold, so changes
 * travel from parent to children. Components hear of a change through OnLiveChanged, unless they
 * are detaching.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

namespace engine {

namespace detail {
const LifeToken& LifeOf(const GameObject* object) { return object->life(); }
const LifeToken& LifeOf(const Component* component) { return component->gameObject().life(); }
}  // namespace detail

// ---- Component ----

Engine& Component::engine() const { return scene_->engine(); }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on && owner_) owner_->scene().startsDirty_ = true;
    // On an inactive object the component is not live before or after, so there is no change to
    // report.
    if (owner_ && owner_->activeInHierarchy() && !detached_) OnLiveChanged(on);
}

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string name_)
    : name(std::move(name_)), scene_(&scene), transform_(*this), life_(std::make_shared<const char>(0)) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    scene_->TagChanged(*this);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children depend on this object only through this result, so an unchanged one ends the walk:
    // switching on a child of an inactive parent stops here.
    if (now == activeInHierarchy_) return;
    // Stored before the hooks and the children run, because both read it.
    activeInHierarchy_ = now;
    if (now) scene_->startsDirty_ = true;
    for (auto& c : components_)
        if (c->enabled() && !c->detached_) c->OnLiveChanged(now);
    for (Transform* child : transform_.children()) child->gameObject().RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component, const std::type_info& type) {
    Component& c = *component;
    // The back pointers and creation number are set before OnAttached, so that hook can already
    // use them.
    c.owner_ = this;
    c.transform_ = &transform_;
    c.scene_ = scene_;
    c.activeInHierarchy_ = &activeInHierarchy_;
    c.order_ = scene_->nextComponent_++;
    components_.push_back(std::move(component));
    c.OnAttached();
    scene_->Register(c, type);
}

}  // namespace engine
