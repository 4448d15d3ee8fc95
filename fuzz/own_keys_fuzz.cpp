// Feeds any text to the reading of the statistics and settings keys, as a damaged or
// hand-edited stats.pref or settings.pref would hold it:
// - reading never crashes, whatever the text;
// - what reads back is stored as text that reads back to the same totals or settings, and
//   that text is stored again unchanged;
// - loading the text from a store gives what was read, or the defaults with the text kept
//   aside: a damaged copy is never lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/persistence/OwnKeyText.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/PlayerStats.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <class Record>
void Exercise(const std::string& text, const std::string& key) {
    const auto parse = [](const std::string& t, std::string* why) { return Record::FromText(t, why); };
    const std::optional<Record> record = parse(text, nullptr);
    if (record) {
        const std::string stored = record->ToText();
        const std::optional<Record> again = parse(stored, nullptr);
        Check(again && *again == *record && again->ToText() == stored);
    }
    engine::MemoryPreferenceStore prefs;
    prefs.SetString(key, text);
    const game::OwnKeyLoad<Record> loaded = game::LoadOwnKey<Record>(prefs, key, parse);
    Check(loaded.storable);
    Check(prefs.GetString(key) == text);
    if (record)
        Check(loaded.record == *record);
    else
        Check(loaded.record == Record{} && prefs.GetString(key + ".unreadable") == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Exercise<game::PlayerStats>(text, "stats");
    Exercise<game::PlayerSettings>(text, "settings");
    // The same text under either kind's first line, so the fuzzer reaches the entries quickly.
    Exercise<game::PlayerStats>("puckbreak-stats 1\n" + text, "stats");
    Exercise<game::PlayerSettings>("puckbreak-settings 1\n" + text, "settings");
    return 0;
}
