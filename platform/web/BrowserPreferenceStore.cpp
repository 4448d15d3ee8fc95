#include "platform/web/BrowserPreferenceStore.h"

#include <emscripten.h>

#include <utility>

namespace engine {

BrowserPreferenceStore::BrowserPreferenceStore(std::unique_ptr<PreferenceStore> files) : files_(std::move(files)) {}

bool BrowserPreferenceStore::SetString(const std::string& key, const std::string& value) {
    // The menu stores its record every second whether or not anything changed; only a change
    // is worth a write to the browser's storage, which costs the page's frames.
    const bool changes = files_->GetString(key) != value;
    const bool stored = files_->SetString(key, value);
    if (stored && changes) WriteOut();
    return stored;
}

bool BrowserPreferenceStore::DeleteKey(const std::string& key) {
    const bool changes = files_->HasKey(key);
    const bool deleted = files_->DeleteKey(key);
    if (deleted && changes) WriteOut();
    return deleted;
}

void BrowserPreferenceStore::WriteOut() {
    // The page's loader gathers the stores of one call into the game into one write of the
    // changed files, made before the browser does anything else.
    EM_ASM({
        if (Module.persistStorage) Module.persistStorage();
    });
}

}  // namespace engine
