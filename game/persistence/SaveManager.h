#pragma once
/// Owns the one live save record: loads it from the preference store at creation and stores
/// the whole record whenever a change should last. Reached through `Instance`.

#include <optional>
#include <string>

#include "game/persistence/SaveState.h"
#include "platform/core/Behaviour.h"

namespace engine {
class PreferenceStore;
}

namespace game {

using namespace engine;

class SaveManager : public Behaviour {
public:
    static SaveManager* Instance;  // the registered save owner; null when none

    SaveState state;  // replaced at every Load; reach it through Instance, don't keep it

    /// Where unreadable stored text is kept aside, so that a damaged record is never lost.
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    ~SaveManager() override;

    void Awake() override;

    /// Stores `state` under the key `file`, replacing what was there.
    void Save(const std::string& file);
    /// `state` becomes the record stored under `file`; a new record (stored at once) when
    /// there is none or it can't be read.
    void Load(const std::string& file);
    bool IsBallOwned(int index) const;
    /// Sets the ownership bit only; the caller stores.
    void UnlockBall(int index);
    /// Forgets the record stored under `file` and starts afresh under "save".
    void ResetSave(const std::string& file);

    // ---- the same steps on a bare store, for the command line ----
    /// The text stored under `file`, exactly as stored, or nothing.
    static std::optional<std::string> StoredText(const PreferenceStore& prefs, const std::string& file);
    /// What ResetSave does, without a scene.
    static SaveState ResetStore(PreferenceStore& prefs, const std::string& file);
    /// What Load does, without a scene: the record to use, after any repair of the store.
    static SaveState LoadFrom(PreferenceStore& prefs, const std::string& file);
    static void SaveTo(PreferenceStore& prefs, const std::string& file, const SaveState& record);
};

}  // namespace game
