// Feeds any text to the save record's reading, as a damaged or hand-edited save.pref would
// hold it, and checks what the game makes of it:
// - reading never crashes, whatever the text;
// - a record that reads back is stored as text that reads back to the same record, and that
//   text is stored again unchanged (the stored form is canonical);
// - loading the text from a store gives the record read and leaves the text alone, or, when
//   it can't be read, a new record with the text kept in the store: a damaged save is never lost.
// The input's first bytes are also taken as a record's fields, which must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveState.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace {

using game::Helper;
using game::SaveState;

/// A store in memory whose every key the checks can look at.
class OpenStore final : public engine::PreferenceStore {
public:
    bool HasKey(const std::string& key) const override { return values.count(key) != 0; }
    std::optional<std::string> GetString(const std::string& key) const override {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
        return true;
    }
    bool DeleteKey(const std::string& key) override {
        values.erase(key);
        return true;
    }

    std::map<std::string, std::string> values;
};

void Check(bool ok, const char* what, const std::string& text) {
    if (ok) return;
    std::fprintf(stderr, "save fuzz: %s\n--- text (%zu bytes) ---\n%s\n---\n", what, text.size(), text.c_str());
    std::abort();
}

/// Serialising `record` gives text that reads back to it and serialises to itself again.
void CheckRoundTrip(const SaveState& record, const std::string& input) {
    const std::string canonical = Helper::Serialize(record);
    const std::optional<SaveState> again = Helper::Deserialize<SaveState>(canonical);
    Check(again.has_value(), "the stored form of a record does not read back", input);
    Check(*again == record, "the stored form of a record reads back to another record", input);
    Check(Helper::Serialize(*again) == canonical, "storing a record read back changes its text", input);
}

SaveState FromBytes(const uint8_t* data) {
    SaveState record;
    int32_t words[6];
    std::memcpy(words, data, sizeof words);
    record.classicHighScore = words[0];
    record.endlessHighScore = words[1];
    record.cuboids = words[2];
    record.ballsOwnedOne = words[3];
    record.ballsOwnedTwo = words[4];
    record.currentBallIndex = words[5];
    record.sfxMuted = (data[sizeof words] & 1) != 0;
    record.musicMuted = (data[sizeof words] & 2) != 0;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](std::string_view) {});  // an unreadable record is logged each time
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<SaveState> record = Helper::Deserialize<SaveState>(text);
    if (record) CheckRoundTrip(*record, text);
    if (size >= 6 * sizeof(int32_t) + 1) CheckRoundTrip(FromBytes(data), text);

    OpenStore store;
    store.values["save"] = text;
    const SaveState loaded = game::SaveManager::LoadFrom(store, "save").record;
    if (record) {
        Check(loaded == *record, "loading gives another record than reading the same text", text);
        Check(store.values["save"] == text, "loading a readable record changed its stored text", text);
        return 0;
    }
    Check(loaded == SaveState{}, "an unreadable record does not load as a new one", text);
    bool kept = false;
    for (const auto& [key, value] : store.values) kept = kept || (key != "save" && value == text);
    Check(kept, "an unreadable record is not kept anywhere in the store", text);
    if (const auto now = store.values.find("save"); now != store.values.end())
        Check(Helper::Deserialize<SaveState>(now->second).has_value(), "what replaced it can't be read", text);
    return 0;
}
