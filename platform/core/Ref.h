#pragma once
/// Weak references between scene objects. A `Ref<T>` reads as null once the object that
/// holds `T` (or the object itself) has been removed, so "if it still exists" is one test.

#include <memory>

namespace engine {

class GameObject;
class Component;

namespace detail {
/// Shared token whose lifetime is the object's: it expires when the object is removed.
using LifeToken = std::shared_ptr<const char>;
const LifeToken& LifeOf(const GameObject* object);
const LifeToken& LifeOf(const Component* component);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}              // NOLINT: a null reference
    Ref(T* target) : target_(target) {  // NOLINT: any live object converts to a reference
        if (target) life_ = detail::LifeOf(target);
    }

    /// The target, or null once it has been removed.
    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace engine
