#pragma once
/// A persistent store of strings by key.

#include <map>
#include <optional>
#include <string>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    /// The stored text, or nothing when the key holds none (or can't be read).
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    /// Stores `value` under `key`; false (with a message on standard error) when it failed.
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
};

/// Keeps everything in memory: for tests, and the fallback when no data dir can be used.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    std::optional<std::string> GetString(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool SetString(const std::string& key, const std::string& value) override {
        values_[key] = value;
        return true;
    }
    bool DeleteKey(const std::string& key) override {
        values_.erase(key);
        return true;
    }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
