#include "game/persistence/SaveManager.h"

#include <cstdint>

#include "game/Names.h"
#include "game/persistence/Helper.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

SaveManager* SaveManager::Instance = nullptr;

SaveManager::~SaveManager() {
    if (Instance == this) Instance = nullptr;
}

void SaveManager::Awake() {
    // The first owner stays for the program's life; a later copy removes itself but still
    // loads, so that whoever reached it sees the stored record.
    if (Instance == nullptr) {
        scene().DontDestroyOnLoad(gameObject());
        Instance = this;
    } else {
        Destroy(gameObject());
    }
    Load(kSaveKey);
}

void SaveManager::Save(const std::string& file) {
    if (keptOff_.count(file)) return;  // what is stored there is all the player had: leave it
    SaveTo(engine().prefs(), file, state);
}

void SaveManager::Load(const std::string& file) {
    if (keptOff_.count(file)) return;  // the live record is this run's only copy
    Loaded loaded = LoadFrom(engine().prefs(), file);
    state = loaded.record;
    if (!loaded.storable) keptOff_.insert(file);
}

bool SaveManager::IsBallOwned(int index) const {
    const int32_t word = index < 32 ? state.ballsOwnedOne : state.ballsOwnedTwo;
    const uint32_t bit = uint32_t{1} << (static_cast<uint32_t>(index) & 31u);
    return (static_cast<uint32_t>(word) & bit) != 0;
}

void SaveManager::UnlockBall(int index) {
    int32_t& word = index < 32 ? state.ballsOwnedOne : state.ballsOwnedTwo;
    const uint32_t bit = uint32_t{1} << (static_cast<uint32_t>(index) & 31u);
    word = static_cast<int32_t>(static_cast<uint32_t>(word) | bit);
}

void SaveManager::ResetSave(const std::string& file) {
    // Asked for by the player: whatever could not be read goes too.
    keptOff_.erase(file);
    keptOff_.erase(kSaveKey);
    state = ResetStore(engine().prefs(), file);
}

engine::PreferenceRead SaveManager::StoredText(const PreferenceStore& prefs, const std::string& file) {
    return prefs.Read(file);
}

SaveState SaveManager::ResetStore(PreferenceStore& prefs, const std::string& file) {
    prefs.DeleteKey(file);
    SaveState fresh = LoadFrom(prefs, kSaveKey).record;
    SaveTo(prefs, kSaveKey, fresh);
    return fresh;
}

SaveManager::Loaded SaveManager::LoadFrom(PreferenceStore& prefs, const std::string& file) {
    const engine::PreferenceRead stored = prefs.Read(file);
    if (stored.kind == engine::PreferenceRead::Kind::Missing) {
        Loaded fresh;
        SaveTo(prefs, file, fresh.record);
        return fresh;
    }
    if (stored.kind == engine::PreferenceRead::Kind::Failed) {
        // The store has the key but couldn't hand it over: the record may be whole, so this
        // run never stores over it.
        Log::Error("save: the record stored under \"" + file + "\" could not be read (" + stored.error +
                   "); playing on with a new one that will not be stored over it");
        return Loaded{SaveState{}, false};
    }
    std::string why;
    if (std::optional<SaveState> record = Helper::Deserialize<SaveState>(stored.text, &why))
        return Loaded{*record, true};
    // A damaged record must not cost the player their progress for good: keep the text aside
    // where it can be mended by hand, say so once, and play on with a fresh record. Only once
    // the copy is safely stored may the original be replaced.
    const std::optional<std::string> aside = KeepAside(prefs, file, stored.text);
    if (!aside) {
        Log::Error("save: the record stored under \"" + file + "\" is unreadable (" + why +
                   ") and could not be kept aside; playing on with a new one that will not be stored over it");
        return Loaded{SaveState{}, false};
    }
    Log::Error("save: the record stored under \"" + file + "\" is unreadable; kept it under \"" + *aside +
               "\" and started a new one (" + why + ")");
    Loaded fresh;
    SaveTo(prefs, file, fresh.record);
    return fresh;
}

void SaveManager::SaveTo(PreferenceStore& prefs, const std::string& file, const SaveState& record) {
    prefs.SetString(file, Helper::Serialize(record));
}

std::optional<std::string> SaveManager::KeepAside(PreferenceStore& prefs, const std::string& file,
                                                  const std::string& text) {
    // `save.unreadable`, then `save.unreadable.2` and on: an older copy is never replaced by a
    // newer one until every generation is taken.
    std::string key;
    for (int generation = 1; generation <= kUnreadableGenerations; ++generation) {
        key = file + kUnreadableSuffix;
        if (generation > 1) key += "." + std::to_string(generation);
        const engine::PreferenceRead held = prefs.Read(key);
        if (held.kind == engine::PreferenceRead::Kind::Text && held.text == text) return key;  // kept already
        if (held.kind == engine::PreferenceRead::Kind::Missing) break;
    }
    // A store that writes in the background is waited for here: this happens once, at a load
    // that found damage, and the original must not go before its copy is on disk.
    if (!prefs.SetString(key, text) || !prefs.Flush()) return std::nullopt;
    return key;
}

}  // namespace game
