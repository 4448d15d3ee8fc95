#pragma once
/// Owns the one live save record: loads it from the preference store at creation and stores
/// the whole record whenever a change should last. Reached through `Instance`.

#include <optional>
#include <set>
#include <string>

#include "game/persistence/SaveState.h"
#include "platform/core/Behaviour.h"

namespace engine {
class PreferenceStore;
struct PreferenceRead;
}  // namespace engine

namespace game {

using namespace engine;

class SaveManager : public Behaviour {
public:
    static SaveManager* Instance;  // the registered save owner; null when none

    SaveState state;  // replaced at every Load; reach it through Instance, don't keep it

    /// Where unreadable stored text is kept aside, so that a damaged record is never lost: the
    /// first copy under the key plus this suffix, later ones under numbered keys after it.
    static constexpr const char* kUnreadableSuffix = ".unreadable";
    /// How many set-aside copies a key keeps; once all are taken the newest is replaced.
    static constexpr int kUnreadableGenerations = 5;

    ~SaveManager() override;

    void Awake() override;

    /// Stores `state` under the key `file`, replacing what was there; nothing when this run
    /// keeps off that key (its stored record could not be read).
    void Save(const std::string& file);
    /// `state` becomes the record stored under `file`; a new record (stored at once) when
    /// there is none or its text is unreadable. A record that could not be read at all is left
    /// as it is on disk: the live record is then kept, and the run plays on in memory.
    void Load(const std::string& file);
    bool IsBallOwned(int index) const;
    /// Sets the ownership bit only; the caller stores.
    void UnlockBall(int index);
    /// Forgets the record stored under `file` and starts afresh under "save".
    void ResetSave(const std::string& file);

    // ---- the same steps on a bare store, for the command line ----
    /// What a load found.
    struct Loaded {
        SaveState record;
        /// False when the stored record must be left as it is: it could not be read, or its
        /// unreadable text could not be kept aside first.
        bool storable = true;
    };
    /// What is stored under `file`, exactly as stored, or why it can't be read.
    static engine::PreferenceRead StoredText(const PreferenceStore& prefs, const std::string& file);
    /// What ResetSave does, without a scene.
    static SaveState ResetStore(PreferenceStore& prefs, const std::string& file);
    /// What Load does, without a scene: the record to use, after any repair of the store.
    static Loaded LoadFrom(PreferenceStore& prefs, const std::string& file);
    static void SaveTo(PreferenceStore& prefs, const std::string& file, const SaveState& record);

    /// Keeps `text` under the first free set-aside key of `file` (or one that already holds
    /// it); the key used, or nothing when the copy did not reach the store. Every key of its
    /// own (statistics, settings) keeps its damaged copies the same way.
    static std::optional<std::string> KeepAside(PreferenceStore& prefs, const std::string& file,
                                                const std::string& text);

private:
    std::set<std::string> keptOff_;  // keys whose stored record this run leaves alone
};

}  // namespace game
