#include "game/persistence/SaveManager.h"

#include <cstdint>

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
    Load("save");
}

void SaveManager::Save(const std::string& file) { SaveTo(engine().prefs(), file, state); }

void SaveManager::Load(const std::string& file) { state = LoadFrom(engine().prefs(), file); }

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

void SaveManager::ResetSave(const std::string& file) { state = ResetStore(engine().prefs(), file); }

std::optional<std::string> SaveManager::StoredText(const PreferenceStore& prefs, const std::string& file) {
    if (!prefs.HasKey(file)) return std::nullopt;
    return prefs.GetString(file);
}

SaveState SaveManager::ResetStore(PreferenceStore& prefs, const std::string& file) {
    prefs.DeleteKey(file);
    SaveState fresh = LoadFrom(prefs, "save");
    SaveTo(prefs, "save", fresh);
    return fresh;
}

SaveState SaveManager::LoadFrom(PreferenceStore& prefs, const std::string& file) {
    if (!prefs.HasKey(file)) {
        SaveState fresh;
        SaveTo(prefs, file, fresh);
        return fresh;
    }
    const std::optional<std::string> text = prefs.GetString(file);
    if (!text) {
        // The store has the key but couldn't hand it over; leave it alone for a later try.
        Log::Error("save: the record stored under \"" + file + "\" could not be read; playing on with a new one");
        return SaveState{};
    }
    std::string why;
    if (std::optional<SaveState> record = Helper::Deserialize<SaveState>(*text, &why)) return *record;
    // A damaged record must not cost the player their progress for good: keep the text aside
    // where it can be mended by hand, say so once, and play on with a fresh record.
    const std::string aside = file + kUnreadableSuffix;
    prefs.SetString(aside, *text);
    Log::Error("save: the record stored under \"" + file + "\" is unreadable; kept it under \"" + aside +
               "\" and started a new one (" + why + ")");
    SaveState fresh;
    SaveTo(prefs, file, fresh);
    return fresh;
}

void SaveManager::SaveTo(PreferenceStore& prefs, const std::string& file, const SaveState& record) {
    prefs.SetString(file, Helper::Serialize(record));
}

}  // namespace game
