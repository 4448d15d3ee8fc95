#pragma once
/// A small open-addressing map from a pair of collider ids to the place of its contact record.
/// Contacts begin and end on every bounce, so the common path must not allocate: the table
/// grows to the largest number of live pairs and stays there. Engine-internal.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairIndex {
public:
    /// Key of the unordered pair (a, b); ids are never 0, so no key is 0.
    static uint64_t Key(uint32_t a, uint32_t b) { return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a; }

    /// Where `key` is stored, or null.
    uint32_t* Find(uint64_t key) {
        if (entries_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (entries_[i].key == key) return &entries_[i].value;
            if (entries_[i].key == 0) return nullptr;
        }
    }

    void Insert(uint64_t key, uint32_t value) {
        if ((count_ + 1) * 2 > entries_.size()) Grow();
        size_t i = Home(key);
        while (entries_[i].key != 0) i = (i + 1) & mask_;
        entries_[i] = {key, value};
        ++count_;
    }

    void Erase(uint64_t key) {
        if (entries_.empty()) return;
        size_t hole = Home(key);
        while (entries_[hole].key != key) {
            if (entries_[hole].key == 0) return;
            hole = (hole + 1) & mask_;
        }
        // Backward shift: pull later entries of the same run into the hole, so that lookups
        // never need tombstones.
        for (size_t j = (hole + 1) & mask_; entries_[j].key != 0; j = (j + 1) & mask_) {
            const size_t home = Home(entries_[j].key);
            const bool homeBetween = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (homeBetween) continue;
            entries_[hole] = entries_[j];
            hole = j;
        }
        entries_[hole] = {};
        --count_;
    }

    size_t size() const { return count_; }

private:
    struct Entry {
        uint64_t key = 0;
        uint32_t value = 0;
    };

    size_t Home(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }

    void Grow() {
        std::vector<Entry> old;
        old.swap(entries_);
        entries_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
        mask_ = entries_.size() - 1;
        count_ = 0;
        for (const Entry& e : old)
            if (e.key != 0) Insert(e.key, e.value);
    }

    std::vector<Entry> entries_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace engine
