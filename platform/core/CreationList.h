#pragma once
/// A list of scene items kept in the order they were made, each under its creation number.
/// Removing one finds it by that number and leaves a hole, so a removal touches only its own
/// entry; holes are squeezed out once they make up half the list, so walking the list stays
/// proportional to what is in it. Walkers skip null entries. Squeeze only between walks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Assert.h"

namespace engine {

template <class T>
class CreationList {
public:
    struct Entry {
        uint64_t order;
        T* item;  // null where removed
    };

    /// Adds `item`, made as number `order`; in order whatever the numbers already present.
    void Add(uint64_t order, T* item) {
        if (entries_.empty() || entries_.back().order < order) {
            entries_.push_back(Entry{order, item});
            return;
        }
        auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                                   [](const Entry& e, uint64_t o) { return e.order < o; });
        if (at != entries_.end() && at->order == order) {
            if (!at->item) --holes_;
            at->item = item;
            return;
        }
        entries_.insert(at, Entry{order, item});
    }

    /// Leaves a hole where number `order` was. False when it was not in the list.
    bool Remove(uint64_t order) {
        auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                                   [](const Entry& e, uint64_t o) { return e.order < o; });
        if (at == entries_.end() || at->order != order || !at->item) return false;
        at->item = nullptr;
        ++holes_;
        return true;
    }

    /// Drops the holes once they are half the list or more.
    void Squeeze() {
        if (holes_ == 0 || holes_ * 2 < entries_.size()) return;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.item; }),
                       entries_.end());
        holes_ = 0;
    }

    /// Entries including holes: walk by index up to this and skip nulls.
    size_t slots() const { return entries_.size(); }
    T* operator[](size_t i) const { return entries_[i].item; }
    /// Entries that are not holes.
    size_t count() const { return entries_.size() - holes_; }

    /// Checks that the entries are in creation order, each number once, that the hole count
    /// is right, and that each item is filed under its own number (`orderOf(item)`).
    template <class OrderOf>
    void Validate(OrderOf orderOf) const {
        size_t holes = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            ENGINE_ASSERT(i == 0 || entries_[i - 1].order < entries_[i].order, "a list keeps creation order");
            if (!entries_[i].item)
                ++holes;
            else
                ENGINE_ASSERT(orderOf(*entries_[i].item) == entries_[i].order, "an item is filed under its number");
        }
        ENGINE_ASSERT(holes == holes_, "the hole count is the holes");
    }

    void Clear() {
        entries_.clear();
        holes_ = 0;
    }

private:
    std::vector<Entry> entries_;
    size_t holes_ = 0;
};

}  // namespace engine
