#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"

namespace engine {

Scene::Scene(Engine& engine, const Time& time) : engine_(engine), time_(time), scheduler_(time) {}

Scene::~Scene() {
    // Objects go first, while the scheduler their behaviours unregister from still exists.
    removals_.clear();
    behaviours_.Clear();
    updates_.Clear();
    fixedUpdates_.Clear();
    pendingStarts_.clear();
    pendingAwakes_.clear();
    byType_.clear();
    byTag_.clear();
    // Children before parents (latest first), so no transform outlives the parent it points to.
    for (size_t i = objects_.slots(); i-- > 0;) delete objects_[i];
    objects_.Clear();
}

// ---- making objects ----

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto made = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *made;
    object.creationIndex_ = nextCreation_++;
    objects_.Add(object.creationIndex_, made.release());
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

GameObject& Scene::Spawn(const Template& prefab, Vector3 position, Rotation rotation, Transform* parent) {
    BeginBuild();
    GameObject& root = CreateObject(prefab.name, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    if (prefab.build) prefab.build(root);
    EndBuild();
    return root;
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Swapped out first: an Awake that spawns runs its own build, whose hooks must not pick
    // up the rest of this list out of order.
    std::vector<Behaviour*> awakes;
    awakes.swap(pendingAwakes_);
    for (Behaviour* b : awakes) RunAwake(*b);
}

void Scene::Register(Component& component, const std::type_info& type) {
    CreationList<Component>& list = byType_[std::type_index(type)];
    list.Add(component.order_, &component);
    component.typeList_ = &list;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    behaviours_.Add(component.order_, behaviour);
    if (behaviour->hasUpdate_) updates_.Add(component.order_, behaviour);
    if (behaviour->hasFixedUpdate_) fixedUpdates_.Add(component.order_, behaviour);
    pendingStarts_.push_back(behaviour);
    startsDirty_ = true;
    if (buildDepth_ > 0)
        pendingAwakes_.push_back(behaviour);
    else
        RunAwake(*behaviour);
}

void Scene::RunAwake(Behaviour& b) {
    if (b.awoken_) return;
    b.awoken_ = true;
    b.Awake();
}

void Scene::DontDestroyOnLoad(GameObject& object) { (void)object; }

// ---- removing objects ----

void Scene::Destroy(GameObject& object, float delay) {
    if (object.destroying_) return;
    if (delay <= 0.0f) {
        MarkForRemoval(object);
        return;
    }
    delayed_.push_back(DelayedDestroy{time_.timeAsDouble() + delay, delayedOrder_++, object.life(), &object});
    std::push_heap(delayed_.begin(), delayed_.end(), std::greater<>());
}

void Scene::MarkForRemoval(GameObject& object) {
    if (object.destroying_) return;
    object.destroying_ = true;
    for (Transform* child : object.transform().children()) MarkForRemoval(child->gameObject());
    if (!object.transform().parent() || !object.transform().parent()->gameObject().destroying_)
        removals_.push_back(&object);
}

void Scene::RunDelayedDestroys() {
    const double now = time_.timeAsDouble();
    while (!delayed_.empty() && delayed_.front().due <= now) {
        std::pop_heap(delayed_.begin(), delayed_.end(), std::greater<>());
        DelayedDestroy d = delayed_.back();
        delayed_.pop_back();
        if (!d.life.expired()) MarkForRemoval(*d.object);
    }
}

void Scene::RemoveNow(GameObject& root) {
    // Depth first, children before their parent.
    std::vector<GameObject*> tree{&root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                scheduler_.CancelAllInvokes(*b);
                scheduler_.StopAll(*b);
            }
        }
        for (auto& c : (*it)->components_) {
            // A hook that switches the object off and on while it leaves must not put a
            // component that has let go of the engine's lists back on them.
            c->detached_ = true;
            c->OnDetaching();
        }
    }
    if (Transform* parent = root.transform().parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform().parent_ = nullptr;
    }
}

void Scene::FlushRemovals() {
    if (removals_.empty()) return;
    // Detaching can report to other behaviours, which may remove more objects: those go in
    // this same flush.
    std::vector<GameObject*> dead;
    while (!removals_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(removals_);
        for (GameObject* root : batch) {
            if (root->flushed_) continue;  // already went with a tree removed before it
            const size_t first = dead.size();
            dead.push_back(root);
            root->flushed_ = true;
            for (size_t i = first; i < dead.size(); ++i)
                for (Transform* child : dead[i]->transform().children())
                    if (!child->gameObject().flushed_) {
                        child->gameObject().flushed_ = true;
                        dead.push_back(&child->gameObject());
                    }
            RemoveNow(*root);
        }
    }
    // Each removed object leaves its own entries; the lists keep the rest untouched.
    bool unstarted = false, unawoken = false;
    for (GameObject* o : dead) {
        if (o->tagList_) o->tagList_->Remove(o->creationIndex_);
        for (auto& c : o->components_) {
            if (c->typeList_) c->typeList_->Remove(c->order_);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                behaviours_.Remove(b->order_);
                if (b->hasUpdate_) updates_.Remove(b->order_);
                if (b->hasFixedUpdate_) fixedUpdates_.Remove(b->order_);
                unstarted = unstarted || !b->started_;
                unawoken = unawoken || !b->awoken_;
            }
        }
        objects_.Remove(o->creationIndex_);
    }
    auto isDead = [](const Behaviour* b) { return b->gameObject().flushed_; };
    if (unstarted)
        pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), isDead),
                             pendingStarts_.end());
    if (unawoken)
        pendingAwakes_.erase(std::remove_if(pendingAwakes_.begin(), pendingAwakes_.end(), isDead),
                             pendingAwakes_.end());
    for (GameObject* o : dead) {
        if (o->tagList_) o->tagList_->Squeeze();
        for (auto& c : o->components_)
            if (c->typeList_) c->typeList_->Squeeze();
    }
    behaviours_.Squeeze();
    updates_.Squeeze();
    fixedUpdates_.Squeeze();
    objects_.Squeeze();
    for (GameObject* o : dead) o->life_.reset();  // weak references read null from here on
    // The whole tree goes, so links inside it are simply cut before anything is freed.
    for (GameObject* o : dead) {
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
    }
    // Freed in order of creation, as they were made.
    std::sort(dead.begin(), dead.end(),
              [](const GameObject* a, const GameObject* b) { return a->creationIndex_ < b->creationIndex_; });
    for (GameObject* o : dead) delete o;
}

// ---- searches ----

void Scene::TagChanged(GameObject& object) {
    if (object.tagList_) object.tagList_->Remove(object.creationIndex_);
    // Kept in creation order, so searches by tag find objects in the order they were made.
    CreationList<GameObject>& list = byTag_[object.tag()];
    list.Add(object.creationIndex_, &object);
    object.tagList_ = &list;
}

const CreationList<Component>* Scene::TypeList(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : &it->second;
}

const CreationList<Component>& Scene::ComponentsOfType(const std::type_info& type) {
    return byType_[std::type_index(type)];
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return found;
    const CreationList<GameObject>& list = it->second;
    for (size_t i = 0, n = list.slots(); i < n; ++i)
        if (GameObject* o = list[i]; o && o->activeInHierarchy()) found.push_back(o);
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    const CreationList<GameObject>& list = it->second;
    for (size_t i = 0, n = list.slots(); i < n; ++i)
        if (GameObject* o = list[i]; o && o->activeInHierarchy()) return o;
    return nullptr;
}

int Scene::CountWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return 0;
    const CreationList<GameObject>& list = it->second;
    int count = 0;
    for (size_t i = 0, n = list.slots(); i < n; ++i)
        if (GameObject* o = list[i]; o && o->activeInHierarchy()) ++count;
    return count;
}

GameObject* Scene::Find(std::string_view name) const {
    for (size_t i = 0, n = objects_.slots(); i < n; ++i)
        if (GameObject* o = objects_[i]; o && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

// ---- the frame ----

void Scene::RunPendingStarts() {
    if (!startsDirty_) return;
    startsDirty_ = false;
    // A Start may spawn objects whose behaviours then start in the same pass.
    bool progressed = true;
    while (progressed && !pendingStarts_.empty()) {
        progressed = false;
        // The storage of the last pass is taken over, so that a pass allocates nothing (and a
        // pass run from inside a Start would find none to share).
        std::vector<Behaviour*> waiting, kept;
        waiting.swap(startsWaiting_);
        kept.swap(startsKept_);
        waiting.swap(pendingStarts_);  // the list starts again empty, for what these Starts add
        for (Behaviour* b : waiting) {
            if (!b->awoken_ || !b->isActiveAndEnabled() || b->gameObject().isBeingDestroyed()) {
                if (!b->gameObject().isBeingDestroyed()) kept.push_back(b);
                continue;
            }
            b->started_ = true;
            progressed = true;
            b->Start();
        }
        pendingStarts_.insert(pendingStarts_.begin(), kept.begin(), kept.end());
        waiting.clear();
        kept.clear();
        startsWaiting_.swap(waiting);
        startsKept_.swap(kept);
    }
}

void Scene::RunDue() {
    scheduler_.RunDue();
    if (time_.timeScale > 0.0f) RunDelayedDestroys();
}

void Scene::RunFixedUpdate() {
    ForEachLiveIn(fixedUpdates_, [](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::RunUpdate() {
    ForEachLiveIn(updates_, [](Behaviour& b) { b.Update(); });
}

// ---- checks ----

void Scene::Validate() const {
    const auto orderOf = [](const Component& c) { return c.order_; };
    objects_.Validate([](const GameObject& o) { return o.creationIndex_; });
    behaviours_.Validate(orderOf);
    updates_.Validate(orderOf);
    fixedUpdates_.Validate(orderOf);
    for (const auto& [type, list] : byType_) list.Validate(orderOf);
    // The frame-hook lists hold exactly the behaviours with that hook of their own.
    size_t withUpdate = 0, withFixedUpdate = 0;
    for (size_t i = 0; i < behaviours_.slots(); ++i) {
        const Behaviour* b = behaviours_[i];
        if (!b) continue;
        withUpdate += b->hasUpdate_ ? 1 : 0;
        withFixedUpdate += b->hasFixedUpdate_ ? 1 : 0;
    }
    for (size_t i = 0; i < updates_.slots(); ++i)
        if (const Behaviour* b = updates_[i]) ENGINE_ASSERT(b->hasUpdate_, "the frame list holds only frame hooks");
    for (size_t i = 0; i < fixedUpdates_.slots(); ++i)
        if (const Behaviour* b = fixedUpdates_[i])
            ENGINE_ASSERT(b->hasFixedUpdate_, "the step list holds only step hooks");
    ENGINE_ASSERT(updates_.count() == withUpdate, "every behaviour with a frame hook is on the frame list");
    ENGINE_ASSERT(fixedUpdates_.count() == withFixedUpdate, "every behaviour with a step hook is on the step list");
    // Each listed transform knows its place on the touched list.
    const std::vector<Transform*>& touched = transformTracking_.touched;
    for (size_t i = 0; i < touched.size(); ++i)
        if (const Transform* t = touched[i])
            ENGINE_ASSERT(t->touchIndex_ == i, "a touched transform knows its place on the list");
    scheduler_.Validate();
}

}  // namespace engine
