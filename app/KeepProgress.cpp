#include "app/KeepProgress.h"

#include "game/Names.h"
#include "game/persistence/SaveManager.h"
#include "platform/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace app {

void KeepProgress(engine::Engine& engine) {
    if (game::SaveManager::Instance) game::SaveManager::Instance->Save(game::kSaveKey);
    engine.prefs().Flush();
}

}  // namespace app
