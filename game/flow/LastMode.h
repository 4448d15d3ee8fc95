#pragma once
/// Remembers the mode last played across launches, so a Survival player comes back to
/// Survival. It lives under a preference key of its own ("lastMode"), never in the save
/// record, as a short versioned text; a damaged or unknown text reads as nothing stored, and
/// the menu opens on Classic.

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"

namespace engine {
class PreferenceStore;
}

namespace game {

using namespace engine;

class GameManager;

class LastMode : public Behaviour {
public:
    /// Stored text of a mode: the format's version, a space, the mode's name.
    static std::string TextOf(bool classic);
    /// The mode a stored text names: true for Classic, false for Survival, nothing when the
    /// text is not one `TextOf` writes.
    static std::optional<bool> Parse(const std::string& text);

    /// Selects the stored mode on the controller, through its mode switch so the menu's button
    /// and best score follow. Nothing stored (or unreadable): the selection is left alone.
    static void Restore(const PreferenceStore& store, GameManager& controller);

    /// Stores the mode of each game as it starts, when it differs from what is stored.
    void Update() override;

private:
    int seenGame_ = 0;  // the controller's game number last looked at
};

}  // namespace game
