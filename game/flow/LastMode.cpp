/*
 * Moves the mode between the controller and one preference key: `Restore` toggles the controller
 * only when a readable text names the other mode, and `Update` writes on the first frame it sees a
 * new game number running.
 */
#include "game/flow/LastMode.h"

#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "platform/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {
constexpr const char* kVersion = "1 ";
constexpr const char* kClassic = "classic";
constexpr const char* kSurvival = "survival";
}  // namespace

std::string LastMode::TextOf(bool classic) { return std::string(kVersion) + (classic ? kClassic : kSurvival); }

std::optional<bool> LastMode::Parse(const std::string& text) {
    if (text == TextOf(true)) return true;
    if (text == TextOf(false)) return false;
    return std::nullopt;
}

void LastMode::Restore(const PreferenceStore& store, GameManager& controller) {
    const std::optional<std::string> text = store.GetString(kLastModeKey);
    if (!text) return;
    const std::optional<bool> classic = Parse(*text);
    // The switch flips rather than sets, so it is called only on a difference.
    if (classic && *classic != controller.classicMode) controller.ToggleGamemode();
}

void LastMode::Update() {
    const GameManager* controller = GameManager::Instance;
    if (!controller || controller->gameEnded || controller->gameNumber() == seenGame_) return;
    seenGame_ = controller->gameNumber();
    PreferenceStore& store = engine().prefs();
    const std::string text = TextOf(controller->classicMode);
    // An absent key gives an empty optional, which differs from any text, so the first game writes
    // too.
    if (store.GetString(kLastModeKey) != text) store.SetString(kLastModeKey, text);
}

}  // namespace game
