#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"

namespace engine {

Scene::Scene(Engine& engine, const Time& time) : engine_(engine), time_(time), scheduler_(time) {}

Scene::~Scene() {
    // Objects go first, while the scheduler their behaviours unregister from still exists.
    removals_.clear();
    behaviours_.clear();
    pendingStarts_.clear();
    pendingAwakes_.clear();
    byType_.clear();
    byTag_.clear();
    // Children before parents, so no transform outlives the parent it points to.
    while (!objects_.empty()) objects_.pop_back();
}

// ---- making objects ----

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    object.creationIndex_ = nextCreation_++;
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
    byType_[std::type_index(type)].push_back(&component);
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    behaviours_.push_back(behaviour);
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
        for (auto& c : (*it)->components_) c->OnDetaching();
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
    std::unordered_set<const GameObject*> dead;
    std::vector<GameObject*> roots;
    while (!removals_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(removals_);
        for (GameObject* root : batch) {
            std::vector<GameObject*> tree{root};
            for (size_t i = 0; i < tree.size(); ++i)
                for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
            RemoveNow(*root);
            for (GameObject* o : tree) dead.insert(o);
        }
    }
    auto isDead = [&](const Component* c) { return dead.count(&c->gameObject()) != 0; };
    for (auto& [type, list] : byType_) list.erase(std::remove_if(list.begin(), list.end(), isDead), list.end());
    for (auto& [tag, list] : byTag_)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const GameObject* o) { return dead.count(o) != 0; }),
                   list.end());
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), isDead), behaviours_.end());
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), isDead), pendingStarts_.end());
    pendingAwakes_.erase(std::remove_if(pendingAwakes_.begin(), pendingAwakes_.end(), isDead), pendingAwakes_.end());
    std::vector<std::unique_ptr<GameObject>> freed;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<GameObject>& o) { return dead.count(o.get()) == 0; });
    std::move(keep, objects_.end(), std::back_inserter(freed));
    objects_.erase(keep, objects_.end());
    for (auto& o : freed) o->life_.reset();  // weak references read null from here on
    // The whole tree goes, so links inside it are simply cut before anything is freed.
    for (auto& o : freed) {
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
    }
    freed.clear();
}

// ---- searches ----

void Scene::TagChanged(GameObject& object, const std::string& oldTag) {
    if (auto it = byTag_.find(oldTag); it != byTag_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    }
    auto& list = byTag_[object.tag()];
    // Kept in creation order, so searches by tag find objects in the order they were made.
    auto pos = std::upper_bound(list.begin(), list.end(), &object, [](const GameObject* a, const GameObject* b) {
        return a->creationIndex_ < b->creationIndex_;
    });
    list.insert(pos, &object);
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return found;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) found.push_back(o);
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

int Scene::CountWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const GameObject* o) { return o->activeInHierarchy(); }));
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// ---- the frame ----

bool Scene::IsLive(const Behaviour& b) { return b.started_ && b.isActiveAndEnabled(); }

void Scene::RunPendingStarts() {
    if (!startsDirty_) return;
    startsDirty_ = false;
    // A Start may spawn objects whose behaviours then start in the same pass.
    bool progressed = true;
    while (progressed && !pendingStarts_.empty()) {
        progressed = false;
        std::vector<Behaviour*> waiting;
        waiting.swap(pendingStarts_);
        std::vector<Behaviour*> kept;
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
    }
}

void Scene::RunDue() {
    scheduler_.RunDue();
    if (time_.timeScale > 0.0f) RunDelayedDestroys();
}

void Scene::RunFixedUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::RunUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
}

}  // namespace engine
