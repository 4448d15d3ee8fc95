#pragma once
/// The small texts kept under keys of their own beside the save record (statistics,
/// settings): a first line naming what the text holds and its version, then one
/// "name=value" line per entry. Reading is strict, so a damaged copy is told from a whole
/// one; loading keeps a damaged copy aside before anything replaces it, so it cannot crash
/// the game nor be lost.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/persistence/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

using OwnKeyEntries = std::vector<std::pair<std::string, std::string>>;

class OwnKeyText {
public:
    OwnKeyText() = delete;

    /// "<kind> <version>\n" and then "name=value\n" for each entry, in order.
    static std::string Write(const std::string& kind, int version, const OwnKeyEntries& entries);
    /// The entries of `text`, in order, or nothing when its first line isn't "<kind>
    /// <version>", a line isn't "name=value", or a name stands twice (then `why` says which).
    static std::optional<OwnKeyEntries> Read(const std::string& text, const std::string& kind, int version,
                                             std::string* why);
    /// Plain decimal digits up to `max`, nothing around them.
    static std::optional<long long> ParseCount(const std::string& value, long long max);
    /// Decimal digits with at most one '.' among them, up to `max`.
    static std::optional<double> ParseSeconds(const std::string& value, double max);
    /// Seconds in plain decimals that `ParseSeconds` reads back exactly.
    static std::string SecondsText(double seconds);
};

/// What a load of a key of its own found: the record to play with, and whether storing it
/// may replace what the key holds.
template <class Record>
struct OwnKeyLoad {
    Record record{};
    bool storable = true;
};

/// The record stored under `key`, read by `parse` (text, why → optional record). Nothing
/// stored gives a new record; a key that can't be read is left alone for the run (not
/// storable); a damaged text is first kept aside as the save record's are, then a new record
/// takes its place (storable only once the copy is safe).
template <class Record, class Parse>
OwnKeyLoad<Record> LoadOwnKey(engine::PreferenceStore& prefs, const std::string& key, Parse parse) {
    const engine::PreferenceRead stored = prefs.Read(key);
    if (stored.kind == engine::PreferenceRead::Kind::Missing) return {};
    if (stored.kind == engine::PreferenceRead::Kind::Failed) {
        engine::Log::Error(key + ": what is stored could not be read (" + stored.error +
                           "); playing on with defaults that will not be stored over it");
        return {Record{}, false};
    }
    std::string why;
    if (std::optional<Record> record = parse(stored.text, &why)) return {*record, true};
    const std::optional<std::string> aside = SaveManager::KeepAside(prefs, key, stored.text);
    if (!aside) {
        engine::Log::Error(key + ": what is stored is damaged (" + why +
                           ") and could not be kept aside; playing on with defaults that will not be stored over it");
        return {Record{}, false};
    }
    engine::Log::Error(key + ": what is stored is damaged (" + why + "); kept it under \"" + *aside +
                       "\" and started afresh");
    return {};
}

}  // namespace game
