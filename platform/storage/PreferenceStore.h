#pragma once
/// A persistent store of strings by key.

#include <map>
#include <optional>
#include <string>

namespace engine {

/// What reading a key gives: its text, nothing stored, or a failure to read what is there.
struct PreferenceRead {
    enum class Kind { Missing, Text, Failed };
    Kind kind = Kind::Missing;
    std::string text;   // Text: the value, byte for byte
    std::string error;  // Failed: why, e.g. "Permission denied"
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    /// The text last set in this run (stored or still on its way), else the stored text; nothing
    /// when the key holds none (or can't be read).
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    /// Stores `value` under `key`; false when it failed (with a message on standard error) or
    /// when the store only reads (it said why when it was opened). A store that writes in the
    /// background returns true once the write is queued; a failure found later is said on a
    /// later call, and `Flush` returns false.
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;

    /// Like `GetString`, but tells a missing key from one whose value can't be read, and why.
    virtual PreferenceRead Read(const std::string& key) const {
        PreferenceRead read;
        if (!HasKey(key)) return read;
        if (std::optional<std::string> text = GetString(key)) {
            read.kind = PreferenceRead::Kind::Text;
            read.text = std::move(*text);
        } else {
            read.kind = PreferenceRead::Kind::Failed;
            read.error = "it could not be read";
        }
        return read;
    }
    /// Waits until every write asked for so far is done; true when all of them reached the
    /// store. A store that writes at once has nothing to wait for.
    virtual bool Flush() { return true; }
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
