#include "app/KeepProgress.h"

#include "game/Names.h"
#include "game/flow/StatsKeeper.h"
#include "game/persistence/SaveManager.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"

namespace app {

void KeepProgress(engine::Engine& engine) {
    if (game::SaveManager::Instance) game::SaveManager::Instance->Save(game::kSaveKey);
    // The totals too, a game cut off here included.
    if (game::StatsKeeper* stats = engine.scene().FindObjectOfType<game::StatsKeeper>()) stats->Store();
    engine.prefs().Flush();
}

}  // namespace app
